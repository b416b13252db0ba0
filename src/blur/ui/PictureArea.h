#pragma once

#include <QImage>
#include <QWidget>

namespace zastrel {

// Shows the picture stretched to the whole area (display only; the picture keeps its size).
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    // Shows `picture` (owned by the window, or null for none); call again after every change of
    // its pixels.
    void showPicture(const QImage* picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage* m_picture = nullptr; // not shared, so the blur never makes Qt copy the pixels
    QImage m_scaled;                   // the picture at the area's size, made once per change
};

} // namespace zastrel
