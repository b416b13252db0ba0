/*
 * Places a widget over one element of an area and paints only its eight black grips. A separate
 * Outline on the same area paints the dashed frame of a drag. attach sizes the handle with
 * handleFrameAround. A press picks a grip, each move recomputes the outline with dragFrame from
 * the starting frame and the total pointer offset, and a release applies the result and emits
 * elementPlaced with elementInside of it. Pointer points are clamped to the area, so the frame
 * cannot be dragged off it.
 */
#include "cover/ui/SelectionHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "cover/CoverPainter.h"

// The drag outline, drawn over the whole area so that it can reach beyond the handle.
class SelectionHandle::Outline : public QWidget {
public:
    explicit Outline(QWidget* area) : QWidget(area) {
        // The outline covers the whole area, so it lets mouse events pass through to the handle
        // and the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void setFrame(const ElementRect& frame) {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Shrinking by one keeps the right and bottom lines inside the frame; a 10 x 10 frame at
        // (0, 0) is drawn from 0 to 9.
        const QRect r = toQRect(m_frame).adjusted(0, 0, -1, -1);
        // Dark dashes on a light line show on any picture below.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(r);
        QPen dashes(Qt::black, 1, Qt::CustomDashLine);
        // The pattern is 3 pixels of dash and 3 of gap, over the white line drawn first.
        dashes.setDashPattern({3, 3});
        painter.setPen(dashes);
        painter.drawRect(r);
    }

private:
    ElementRect m_frame;
};

namespace {
constexpr int kGripSize = 5;

// The eight grip squares of a handle of `size`, inside its rectangle.
std::array<QRect, 8> gripSquares(QSize size) {
    // Example for a 40 x 30 handle: right is 35, bottom is 25, midX is 17 and midY is 12. The
    // squares run clockwise from the top-left corner.
    const int right = size.width() - kGripSize;
    const int bottom = size.height() - kGripSize;
    const int midX = (size.width() - kGripSize) / 2;
    const int midY = (size.height() - kGripSize) / 2;
    const QSize square(kGripSize, kGripSize);
    return {QRect(QPoint(0, 0), square),          QRect(QPoint(midX, 0), square),
            QRect(QPoint(right, 0), square),      QRect(QPoint(right, midY), square),
            QRect(QPoint(right, bottom), square), QRect(QPoint(midX, bottom), square),
            QRect(QPoint(0, bottom), square),     QRect(QPoint(0, midY), square)};
}
} // namespace

// The outline is a sibling on the area, not a child of the handle, so it is not clipped to the
// handle's rectangle.
SelectionHandle::SelectionHandle(QWidget* area) : QWidget(area), m_outlineView(new Outline(area)) {
    setObjectName(QStringLiteral("Pohyb"));
    // The element shows through; only the grips are drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    // Mouse tracking sends moves without a pressed button here too, so the cursor can follow the
    // grip under it.
    setMouseTracking(true);
    hide();
}

void SelectionHandle::attach(const ElementRect& element) {
    m_attached = true;
    // An element of negative size (only a damaged file gives one) still gets a handle to grab.
    ElementRect frame = handleFrameAround(element);
    // The width and height are raised to kMinimumFrameSize so the handle never collapses below a
    // size that can be grabbed.
    frame.width = std::max(frame.width, kMinimumFrameSize);
    frame.height = std::max(frame.height, kMinimumFrameSize);
    showFrame(frame);
    show();
    // raise() puts the handle above the area's other children. The outline is raised above it only
    // while a drag is under way.
    raise();
}

void SelectionHandle::detach() {
    m_attached = false;
    m_dragging = false;
    m_outlineView->hide();
    hide();
}

void SelectionHandle::showFrame(const ElementRect& frame) {
    m_frame = frame;
    // The frame is in area coordinates, so it maps directly onto the geometry within the parent.
    setGeometry(toQRect(frame));
    update();
}

QPoint SelectionHandle::areaPoint(const QMouseEvent* event) const {
    // The point is mapped into the area and clamped to the area's size, which holds a drag inside
    // the area.
    return clampToArea(mapToParent(event->position().toPoint()), parentWidget()->size());
}

void SelectionHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const QRect& square : gripSquares(size()))
        painter.fillRect(square, Qt::black);
}

void SelectionHandle::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and a second press during a drag, are ignored.
    if (event->button() != Qt::LeftButton || m_dragging)
        return;
    // The grip is found against the frame's size, which showFrame keeps equal to the widget's
    // size.
    m_grip = gripAt(event->position().toPoint(), QSize(m_frame.width, m_frame.height));
    m_dragStart = areaPoint(event);
    m_dragging = true;
    m_outline = m_frame;
    // The outline is resized to the area at each press, so it still covers the area if the area
    // has been resized since.
    m_outlineView->setGeometry(parentWidget()->rect());
    m_outlineView->setFrame(m_outline);
    m_outlineView->show();
    m_outlineView->raise();
}

void SelectionHandle::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        // Each move recomputes the outline from the starting frame and the total offset since the
        // press, so no error builds up from step to step.
        m_outline = dragFrame(m_frame, m_grip, areaPoint(event) - m_dragStart);
        m_outlineView->setFrame(m_outline);
    } else {
        setCursor(pointerShapeFor(gripAt(event->position().toPoint(), QSize(m_frame.width, m_frame.height))));
    }
    // pointerMoved is emitted for every move, whether or not a drag is under way.
    emit pointerMoved();
}

void SelectionHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_outlineView->hide();
    // The frame is recomputed at the release point rather than taken from m_outline, so the final
    // position counts even when no move event came before it.
    const ElementRect moved = dragFrame(m_frame, m_grip, areaPoint(event) - m_dragStart);
    // A drag that ends on the starting frame emits nothing.
    if (moved == m_frame)
        return;
    // The handle stands on the new frame before the signal, so listeners already see it in its new
    // place.
    showFrame(moved);
    emit elementPlaced(elementInside(moved));
}
