/*
 * Draws the disc label's white vector shapes and makes the one-pixel white picture used for its
 * blanks.
 */
#include "cover/DiscLabelItems.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace DiscLabelItems {

void drawMask(QPainter& painter, const QRectF& target) {
    QPainterPath ring;
    // Odd-even filling turns the ellipse into a hole in the rectangle, so only the corners outside
    // the circle are painted white.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(target);
    ring.addEllipse(target);
    painter.fillPath(ring, Qt::white);
}

void drawCentre(QPainter& painter, const QRectF& target) {
    QPainterPath disc;
    disc.addEllipse(target);
    painter.fillPath(disc, Qt::white);
}

Picture whitePicture() {
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    return Picture::fromImage(white);
}

} // namespace DiscLabelItems
