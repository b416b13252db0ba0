/*
 * Paints the window's picture stretched over the whole widget, keeping one scaled copy until the
 * picture or the widget's size changes.
 */
#include "blur/ui/PictureArea.h"

#include <QPainter>

namespace zastrel {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    // Opaque painting is correct because paintEvent fills the whole rectangle before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::showPicture(const QImage* picture) {
    m_picture = picture;
    m_scaled = QImage();
    update();
}

void PictureArea::resizeEvent(QResizeEvent*) {
    // Only drops the cached copy; the next paint rescales to the new size.
    m_scaled = QImage();
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_picture == nullptr || m_picture->isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_scaled.isNull())
        m_scaled = m_picture->scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(0, 0, m_scaled);
}

} // namespace zastrel
