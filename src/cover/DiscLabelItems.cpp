#include "cover/DiscLabelItems.h"

#include <QImage>
#include <QPainter>

namespace DiscLabelItems {
namespace {
// A disc filling an image of `size` on `ground`. Drawn without smoothing, so that the colour
// left out when the picture is drawn transparent is exactly the ground or the disc.
QImage disc(const QSize& size, QRgb ground, QRgb face) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(face));
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    return image;
}
} // namespace

Picture maskPicture() {
    return Picture::fromImage(
        disc(QSize(kMaskRect.width, kMaskRect.height), qRgb(255, 255, 255), kMaskTransparentColor));
}

Picture centrePicture() {
    // The ground is the bottom-left pixel, the colour a transparent bitmap leaves out.
    return Picture::fromImage(
        disc(QSize(kCentreRect.width, kCentreRect.height), qRgb(255, 0, 255), qRgb(255, 255, 255)));
}

Picture whitePicture() {
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    return Picture::fromImage(white);
}

} // namespace DiscLabelItems
