#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

#include "cover/CoverDocument.h"

class QPainter;
class PictureCache;

// The four drawn spine items: the two title strips and the two logo boxes.
enum class SpineItem { CDL, CDR, TXTL, TXTR };

// Where a text stands along its strip, in reading direction.
enum class StripTextPosition { ReadingStart, Middle, ReadingEnd };

// Everything needed to draw one strip or logo box, independent of where it lies.
struct SpineStripLook {
    bool gradientShown = true;
    QColor startColor; // bottom band
    QColor endColor;   // top band
    Picture picture;   // title strips only; drawn over the background when not null
    bool stretchPicture = true;
    QString text;
    TextFont font;
    bool readsUpwards = true; // CDL and TXTL read upwards, CDR and TXTR downwards
    StripTextPosition position = StripTextPosition::Middle;
};

// One horizontal band of a strip gradient, rows counted from the strip's top.
struct GradientBand {
    int firstRow = 0; // inclusive
    int endRow = 0;   // exclusive
    QColor color;
};

// The bands of a vertical gradient over `height` rows: min(height, 256) bands, band 0 at the
// bottom in the start colour, the last band at the top in the end colour.
std::vector<GradientBand> gradientBands(int height, const QColor& startColor, const QColor& endColor);

// Where a strip's title lies: the top-left corner of its text cell in the text's own turned
// frame (upwards the cell's top edge faces left, downwards right).
struct StripTextPlacement {
    QPoint cellOrigin;
};
StripTextPlacement spineStripTextPlacement(const QRect& target, const SpineStripLook& look);

// The look of one spine item as the document describes it (colours mirrored between the left
// and the right item, placement mapped to the item's reading direction).
SpineStripLook spineStripLook(const CoverDocument& document, SpineItem item);
// The item's rectangle on the design surface.
ElementRect spineItemRect(const CoverDocument& document, SpineItem item);
bool spineItemVisible(const CoverDocument& document, SpineItem item);
const char* spineItemName(SpineItem item);

// Draws a strip into `target`: gradient or plain button-face background, the picture stretched
// or tiled, the text rotated along the strip and clipped to it. `cache`, when given, keeps the
// stretched picture scaled between paints.
void drawSpineStrip(QPainter& painter, const QRect& target, const SpineStripLook& look,
                    PictureCache* cache = nullptr);

// The rectangles the strips, logo boxes and separator lines take.
struct SpineLayout {
    ElementRect CDL, IMGL, TXTL, TXTR, IMGR, CDR;
    bool operator==(const SpineLayout&) const = default;
};

// Both strips span these rows of the surface whatever the logo does.
inline constexpr int kSpineTop = 609;
inline constexpr int kSpineLength = 445;

// Lays the strips out for a logo text `textWidth` pixels wide and separators `separator` pixels
// high. With the logo shown the left strip reads title, line, logo from the top down and the
// right strip logo, line, title; hidden, both title strips take the full length again and the
// logo items keep their rectangles. Lefts and widths stay as in `current`. A logo too long for
// the strip takes the whole strip and leaves the title an empty strip, never a negative one.
SpineLayout layOutSpineLogo(const SpineLayout& current, int textWidth, int separator, bool logoShown);
// The width of the logo text drawn horizontally in the logo font; an empty text measures as
// one blank.
int logoTextWidth(const TextFont& font, const QString& text);
// Measures the logo text, lays the strips out and shows or hides the logo items accordingly.
void applyLogoLayout(SpineTitle& spine, SpineLogo& logo);
