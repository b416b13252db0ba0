#pragma once

#include <QAbstractSpinBox>

// A whole-number field with up and down arrows and no bounds. Whatever is typed stays as typed;
// a text that is not a whole number reads as 0.
class IntegerSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit IntegerSpinEdit(QWidget* parent = nullptr);

    int value() const { return valueOf(text()); }
    void setValue(int value);
    static int valueOf(const QString& text);

    // Steps from the value read, held at the ends of the integer range.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QValidator::State validate(QString& input, int& position) const override;
};
