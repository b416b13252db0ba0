#pragma once

#include <QImage>
#include <QWidget>

namespace zastrel {

// Shows the picture stretched to the whole area (display only; the picture keeps its size).
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    // Call after every change of the picture's pixels or its replacement.
    void showPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture; // shares the window's pixels until they change
    QImage m_scaled;  // the picture at the area's size, made once per change
};

} // namespace zastrel
