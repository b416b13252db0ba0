#include "cover/ui/ColorButton.h"

#include <QPainter>

#include "cover/TextFont.h"

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("Barva textu"));
    setFont(TextFont{QStringLiteral("Arial"), 8, -11, Colors::Black, StyleBold, 0}.toQFont());
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ColorButton::setFaceColor(qint32 color) {
    if (m_face == color)
        return;
    m_face = color;
    update();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool lit = isLit();
    painter.fillRect(rect(), toQColor(lit ? kLitFace : m_face));
    painter.setPen(toQColor(kBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(lit ? QColor(Qt::black) : toQColor(kCaption));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ColorButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void ColorButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}
