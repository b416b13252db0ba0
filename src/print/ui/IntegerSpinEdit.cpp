/*
 * Keeps its number only as the line edit's text, reading it back through valueOf each time it is
 * needed.
 */
#include "print/ui/IntegerSpinEdit.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

IntegerSpinEdit::IntegerSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setValue(0);
}

void IntegerSpinEdit::setValue(int value) {
    lineEdit()->setText(QString::number(value));
}

int IntegerSpinEdit::valueOf(const QString& text) {
    bool whole = false;
    // " 42 " reads 42, while "4.2", "", and numbers beyond the int range all read 0.
    const int value = text.trimmed().toInt(&whole, 10);
    return whole ? value : 0;
}

void IntegerSpinEdit::stepBy(int steps) {
    // Added in 64 bits so that stepping up from the int maximum stays at the maximum instead of
    // wrapping.
    const qint64 stepped = qint64(value()) + steps;
    setValue(
        int(std::clamp<qint64>(stepped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    selectAll();
}

QValidator::State IntegerSpinEdit::validate(QString&, int&) const {
    // Every input is accepted, so the text stays exactly as typed.
    return QValidator::Acceptable;
}
