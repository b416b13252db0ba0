#pragma once

#include <QIcon>
#include <QObject>
#include <QToolButton>
#include <array>

#include "cover/Placement.h"

// The move glyph of the position buttons: a four-way arrow.
QIcon moveGlyph();

// The position buttons `M1` ... `M7`, `B1` ... `B6`, `I1`, `I2` and `CKP` on the design surface:
// toggle buttons with the move glyph, at their fixed places, hidden and raised at start. They show
// a PlacementState; a click is reported, and what it does is up to the state.
class PositionButtons : public QObject {
    Q_OBJECT
public:
    explicit PositionButtons(QWidget* surface);

    QToolButton* button(int index) const { return m_buttons[size_t(index)]; }
    QToolButton* button(const QString& name) const;

    // Pressed state and visibility follow the state.
    void show(const PlacementState& state);

signals:
    // The user clicked the button with this index (its pressed state has already turned over).
    void clicked(int index);

private:
    std::array<QToolButton*, kPositionButtons.size()> m_buttons{};
};
