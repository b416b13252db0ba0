/*
 * A spin box for the blur radius whose raw typed text can be read before Qt corrects it into
 * range.
 */
#include "blur/ui/RadiusSpinBox.h"

#include <QLineEdit>

namespace zastrel {

RadiusSpinBox::RadiusSpinBox(QWidget* parent) : QSpinBox(parent) {
    // It starts at 5; on losing focus an entry outside 1 to 10 moves to the nearest bound, so 15
    // becomes 10.
    setRange(1, 10);
    setValue(5);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Reads the line edit rather than value(), so a typed 15 still counts as 15.
int RadiusSpinBox::typedRadius() const {
    bool isNumber = false;
    const int radius = lineEdit()->text().trimmed().toInt(&isNumber);
    return isNumber ? radius : 1;
}

QValidator::State RadiusSpinBox::validate(QString& text, int& position) const {
    // Anything may be typed; only a number in range is final.
    const QValidator::State state = QSpinBox::validate(text, position);
    // Invalid becomes Intermediate, so every keystroke is kept instead of being refused.
    return state == QValidator::Acceptable ? state : QValidator::Intermediate;
}

} // namespace zastrel
