#pragma once

#include <QWidget>

#include "cover/Placement.h"

// The selection handle `Pohyb`: a frame around one element of the widget it lies on, with eight
// grips. Dragging a grip resizes the frame and dragging anywhere else moves it; the pointer is
// held to the widget it lies on, an outline shows the new frame while the button is held, and on
// release the handle takes the new frame and reports the element's new rectangle.
class SelectionHandle : public QWidget {
    Q_OBJECT
public:
    // Lies on `area`, whose rectangle bounds the pointer while dragging.
    explicit SelectionHandle(QWidget* area);

    // Encloses the element, above every other child of the area.
    void attach(const ElementRect& element);
    void detach();
    bool isAttached() const { return m_attached; }
    // The frame as it stands (not the outline of a drag under way).
    const ElementRect& frame() const { return m_frame; }
    bool isDragging() const { return m_dragging; }
    // The outline a drag under way shows.
    const ElementRect& outline() const { return m_outline; }

signals:
    // A drag ended with a frame other than the one it started from; `element` is the new frame
    // less the margins.
    void elementPlaced(const ElementRect& element);
    // The pointer moved over the handle.
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Outline;
    QPoint areaPoint(const QMouseEvent* event) const;
    void showFrame(const ElementRect& frame);

    bool m_attached = false;
    ElementRect m_frame;
    bool m_dragging = false;
    Grip m_grip = Grip::Move;
    QPoint m_dragStart;
    ElementRect m_outline;
    Outline* m_outlineView;
};
