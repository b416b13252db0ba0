#pragma once

#include "cover/CoverDocument.h"

class UserDialogs;

// What the disc label window does to the label, without the window: moving and stretching the
// disc picture with the arrow pads, clearing the texts, printing.
namespace DiscLabelEditing {

enum class Arrow { Up, Down, Left, Right };

// The pads' steps: one pixel, or ten.
inline constexpr int kSmallStep = 1;
inline constexpr int kLargeStep = 10;

// Moves the rectangle by `step` pixels in the arrow's direction. No limits.
void movePicture(ElementRect& rect, Arrow arrow, int step);

// Stretches the rectangle by `step` pixels: outwards moves the edge on the arrow's side outwards;
// inwards moves the opposite edge inwards, in the arrow's direction. No limits: a side that
// reaches zero or less shows nothing until it grows again.
void stretchPicture(ElementRect& rect, Arrow arrow, int step, bool outwards);

// Empties the four texts.
void clearTexts(DiscLabel& label);

// The print command, by the driver chosen in the settings, read now: the built-in driver prints
// the label's own page (print dialog first); both report-engine drivers print the first report
// engine's disc-label template filled from the label; another value prints nothing. True when a
// page went to a printer.
bool print(UserDialogs& dialogs, const DiscLabel& label);

} // namespace DiscLabelEditing
