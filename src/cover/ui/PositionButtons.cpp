/*
 * Draws the four-way move glyph and builds one hidden, checkable tool button for each
 * kPositionButtons entry, at that entry's fixed place on the surface. The buttons only report
 * clicks by index. show() copies the pressed and visible flags from a PlacementState onto them, so
 * the state alone decides what they display.
 */
#include "cover/ui/PositionButtons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// One arrow pointing up from the centre of a 16 x 16 cell; the others are its rotations.
QPainterPath upArrow() {
    // The tip is at (8, 0.5), the head spans x 4.5 to 11.5 down to y 4.5, and the shaft, 2 wide (x
    // 7 to 9), runs down to the cell centre at y 8.
    QPainterPath arrow;
    arrow.moveTo(8.0, 0.5);
    arrow.lineTo(11.5, 4.5);
    arrow.lineTo(9.0, 4.5);
    arrow.lineTo(9.0, 8.0);
    arrow.lineTo(7.0, 8.0);
    arrow.lineTo(7.0, 4.5);
    arrow.lineTo(4.5, 4.5);
    arrow.closeSubpath();
    return arrow;
}

QPixmap drawGlyph(int scale, const QColor& color) {
    // The pixmap has `scale` times the pixels but a device pixel ratio of `scale`, so it stays 16
    // x 16 logically. Scale 2 gives 32 x 32 pixels drawn with the same 16-unit coordinates.
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    QPainterPath glyph;
    // Turning about (8, 8) by 0, 90, 180 and 270 degrees gives the four arrows, united into one
    // path.
    for (int quarter = 0; quarter < 4; ++quarter) {
        QTransform turn;
        turn.translate(8, 8);
        turn.rotate(90.0 * quarter);
        turn.translate(-8, -8);
        glyph = glyph.united(turn.map(upArrow()));
    }
    // The 3 x 3 square covers the centre where the four shafts meet. simplified() merges the
    // overlapping parts so the fill has no seams.
    glyph.addRect(QRectF(6.5, 6.5, 3, 3));
    painter.drawPath(glyph.simplified());
    return pixmap;
}
} // namespace

QIcon moveGlyph() {
    QIcon icon;
    // A 1x and a 2x pixmap are added for each mode, so high-density screens pick the sharp one.
    // The disabled glyph is grey.
    for (int scale : {1, 2}) {
        icon.addPixmap(drawGlyph(scale, QColor(0, 0, 128)), QIcon::Normal);
        icon.addPixmap(drawGlyph(scale, QColor(128, 128, 128)), QIcon::Disabled);
    }
    return icon;
}

PositionButtons::PositionButtons(QWidget* surface) : QObject(surface) {
    const QIcon glyph = moveGlyph();
    for (size_t i = 0; i < kPositionButtons.size(); ++i) {
        const PositionButtonSpec& entry = kPositionButtons[i];
        auto* button = new QToolButton(surface);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setGeometry(entry.left, entry.top, entry.width, entry.height);
        button->setCheckable(true);
        button->setIcon(glyph);
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // NoFocus keeps a click from taking keyboard focus away from the surface.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString::fromUtf8(entry.hint));
        button->setStatusTip(button->toolTip());
        button->hide();
        // The lambda captures the button's index in kPositionButtons, which is what `clicked`
        // reports.
        connect(button, &QToolButton::clicked, this, [this, i] { emit clicked(int(i)); });
        m_buttons[i] = button;
    }
}

QToolButton* PositionButtons::button(const QString& name) const {
    const int index = positionButtonIndex(name);
    // An unknown name gives nullptr. The int overload does no range check of its own.
    return index < 0 ? nullptr : button(index);
}

void PositionButtons::show(const PlacementState& state) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // This overwrites the toggle Qt made on the click, so the state, not the click, decides
        // the checked look.
        m_buttons[i]->setChecked(state.isButtonPressed(int(i)));
        m_buttons[i]->setVisible(state.isButtonVisible(int(i)));
    }
}
