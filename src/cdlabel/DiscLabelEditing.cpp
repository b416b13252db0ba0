/*
 * Edits a disc label's data without any widgets. It moves and resizes the picture rectangle by
 * arrow steps, empties the texts and sends the label to the print path named in the settings. All
 * rectangle arithmetic goes through moved(), which adds in 64 bits and clamps back to the int
 * range.
 */
#include "cdlabel/DiscLabelEditing.h"

#include <algorithm>
#include <limits>

#include "base/UserDialogs.h"
#include "print/DiscLabelPage.h"
#include "print/PagePrinting.h"
#include "print/PrintDriverSettings.h"
#include "print/TemplatePrinting.h"

namespace DiscLabelEditing {
namespace {
// Sums of rectangle fields stay numbers whatever a damaged project held.
int moved(int value, qint64 by) {
    // For example, INT_MAX plus 10 stays INT_MAX instead of wrapping round to a negative value.
    return int(std::clamp(qint64(value) + by, qint64(std::numeric_limits<int>::min()),
                          qint64(std::numeric_limits<int>::max())));
}
} // namespace

void movePicture(ElementRect& rect, Arrow arrow, int step) {
    switch (arrow) {
    case Arrow::Up:
        rect.top = moved(rect.top, -step);
        break;
    case Arrow::Down:
        rect.top = moved(rect.top, step);
        break;
    case Arrow::Left:
        rect.left = moved(rect.left, -step);
        break;
    case Arrow::Right:
        rect.left = moved(rect.left, step);
        break;
    }
}

// Outwards grows the width or height by step. For Left and Up it also moves left or top back, so
// the opposite edge stays where it is. Inwards shrinks the size, and for Right and Down it also
// moves left or top forward. Example: left 100, width 50, Left outwards by 10 gives left 90 and
// width 60, so the right edge stays at 150.
void stretchPicture(ElementRect& rect, Arrow arrow, int step, bool outwards) {
    switch (arrow) {
    case Arrow::Right:
        if (!outwards)
            rect.left = moved(rect.left, step);
        rect.width = moved(rect.width, outwards ? step : -step);
        break;
    case Arrow::Left:
        if (outwards)
            rect.left = moved(rect.left, -step);
        rect.width = moved(rect.width, outwards ? step : -step);
        break;
    case Arrow::Down:
        if (!outwards)
            rect.top = moved(rect.top, step);
        rect.height = moved(rect.height, outwards ? step : -step);
        break;
    case Arrow::Up:
        if (outwards)
            rect.top = moved(rect.top, -step);
        rect.height = moved(rect.height, outwards ? step : -step);
        break;
    }
}

void clearTexts(DiscLabel& label) {
    for (TextElement& text : label.texts)
        text.text.clear();
}

bool print(UserDialogs& dialogs, const DiscLabel& label) {
    switch (PrintDriverSettings::driver()) {
    case PrintDriverSettings::FirstReportEngine:
    case PrintDriverSettings::SecondReportEngine:
        // The second engine has no disc-label template: both print through the first's.
        return printDiscLabelTemplate(dialogs, label) == PrintOutcome::Printed;
    case PrintDriverSettings::BuiltIn:
        // The built-in path composes the label page itself and prints it at the display design
        // resolution.
        return printWithBuiltInDriver(dialogs, composeDiscLabelPage(label), displayDesignResolution()) ==
               PrintOutcome::Printed;
    default:
        return false;
    }
}

} // namespace DiscLabelEditing
