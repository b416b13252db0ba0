#pragma once

#include <QSpinBox>

namespace zastrel {

// The blur radius field: 1 to 10, but whatever is typed counts when the blur runs, before the
// field brings it into range on losing the keyboard focus. A text that is not a number counts
// as 1.
class RadiusSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit RadiusSpinBox(QWidget* parent = nullptr);

    int typedRadius() const;

protected:
    QValidator::State validate(QString& text, int& position) const override;
};

} // namespace zastrel
