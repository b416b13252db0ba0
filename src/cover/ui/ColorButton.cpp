/*
 * Paints a flat custom button whose face shows a stored colour and whose caption colour is chosen
 * by the face's luminance. While hovered or pressed it switches to the lit face with a black
 * caption. The hover attribute together with the enter and leave repaints keep the lit state in
 * step with the pointer.
 */
#include "cover/ui/ColorButton.h"

#include <QPainter>
#include <cmath>

#include "cover/TextFont.h"

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("Barva textu"));
    // Bold Arial at 11 pixels of character height.
    setFont(TextFont{QStringLiteral("Arial"), 8, -11, Colors::Black, StyleBold, 0}.toQFont());
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ColorButton::setFaceColor(qint32 color) {
    // Setting the same colour again skips the repaint.
    if (m_face == color)
        return;
    m_face = color;
    update();
}

// sRGB channels are linearised and weighted into relative luminance. Example: channels of 128 give
// about 0.216 and pure red gives 0.2126; both are below kLightFace, so both get the light caption.
QColor ColorButton::captionColorOn(qint32 face) {
    // Relative luminance of the sRGB face colour.
    const QColor color = toQColor(face);
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
    return luminance >= kLightFace ? QColor(Qt::black) : toQColor(kCaption);
}

QColor ColorButton::captionColor() const {
    return isLit() ? QColor(Qt::black) : captionColorOn(m_face);
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool lit = isLit();
    // A lit button ignores the stored face colour.
    painter.fillRect(rect(), toQColor(lit ? kLitFace : m_face));
    painter.setPen(toQColor(kBorder));
    // The rectangle is shrunk by one pixel so the border pen stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(captionColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ColorButton::enterEvent(QEnterEvent* event) {
    // Repainting after the base handler makes the lit state follow underMouse as soon as the
    // pointer enters or leaves.
    QAbstractButton::enterEvent(event);
    update();
}

void ColorButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}
