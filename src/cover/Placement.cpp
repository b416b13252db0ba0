/*
 * Geometry and state for placing cover elements with the selection handle. An element's rectangle
 * is widened into a handle frame, gripAt picks the grip under the pointer, and dragFrame turns the
 * drag distance into a new frame. elementInside turns that frame back into the element's
 * rectangle. placedRect finds that rectangle by the element names that kPositionButtons lists.
 * PlacementState keeps the mode, the button flags and the pressed button, and clickButton records
 * the element the handle encloses.
 */
#include "cover/Placement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Rectangles read from files may hold anything; the arithmetic saturates instead of overflowing.
int saturate(qint64 value) {
    // Clamps rather than wraps: a left of INT_MIN less the margin of 2 stays INT_MIN instead of
    // turning large and positive.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// |value - centre| < reach, with the centre possibly a half pixel (given doubled).
bool within(int value, qint64 doubledCentre, int reach) {
    // Doubling keeps half-pixel centres exact. For a width of 7 the doubled centre is 7, and x = 3
    // gives |6 - 7| = 1 < 6, so it lies within a reach of 3.
    return std::abs(2 * qint64(value) - doubledCentre) < 2 * qint64(reach);
}
} // namespace

// Example: an element at (10, 20) sized 100 x 50 gets the frame (8, 18) sized 105 x 55.
ElementRect handleFrameAround(const ElementRect& element) {
    const int margins = kHandleMarginLeftTop + kHandleMarginRightBottom;
    return {saturate(qint64(element.left) - kHandleMarginLeftTop),
            saturate(qint64(element.top) - kHandleMarginLeftTop), saturate(qint64(element.width) + margins),
            saturate(qint64(element.height) + margins)};
}

// Undoes handleFrameAround where nothing saturated. A frame of the minimum 5 x 5 gives a 0 x 0
// element.
ElementRect elementInside(const ElementRect& frame) {
    const int margins = kHandleMarginLeftTop + kHandleMarginRightBottom;
    return {saturate(qint64(frame.left) + kHandleMarginLeftTop),
            saturate(qint64(frame.top) + kHandleMarginLeftTop), saturate(qint64(frame.width) - margins),
            saturate(qint64(frame.height) - margins)};
}

Grip gripAt(QPoint point, QSize size) {
    const int x = point.x();
    const int y = point.y();
    const qint64 w2 = 2 * qint64(size.width()); // doubled, so that W/2 stays exact
    const qint64 h2 = 2 * qint64(size.height());
    constexpr int corner = 5;
    constexpr int across = 5;
    constexpr int along = 3;
    Grip grip = Grip::Move;
    // Each later zone wins over the earlier ones.
    if (within(x, 0, corner) && within(y, 0, corner))
        grip = Grip::TopLeft;
    if (within(x, w2, corner) && within(y, h2, corner))
        grip = Grip::BottomRight;
    if (within(x, w2, corner) && within(y, 0, corner))
        grip = Grip::TopRight;
    if (within(x, 0, corner) && within(y, h2, corner))
        grip = Grip::BottomLeft;
    // Edge zones are tested after the corners, so in a small handle they take over. With a 4 x 4
    // handle, the point (2, 0) lies in the top-left corner zone but ends up as Top.
    if (within(x, w2 / 2, along) && within(y, 0, across))
        grip = Grip::Top;
    if (within(x, w2 / 2, along) && within(y, h2, across))
        grip = Grip::Bottom;
    if (within(y, h2 / 2, along) && within(x, 0, across))
        grip = Grip::Left;
    if (within(y, h2 / 2, along) && within(x, w2, across))
        grip = Grip::Right;
    return grip;
}

Qt::CursorShape pointerShapeFor(Grip grip) {
    switch (grip) {
    case Grip::TopLeft:
    case Grip::BottomRight:
        return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Grip::Top:
    case Grip::Bottom:
        return Qt::SizeVerCursor;
    case Grip::Left:
    case Grip::Right:
        return Qt::SizeHorCursor;
    case Grip::Move:
        break;
    }
    return Qt::SizeAllCursor;
}

QPoint clampToArea(QPoint point, QSize area) {
    // The std::max keeps the upper bound at least 0, since std::clamp needs lo <= hi even for an
    // empty or negative area.
    return {std::clamp(point.x(), 0, std::max(0, area.width())),
            std::clamp(point.y(), 0, std::max(0, area.height()))};
}

ElementRect dragFrame(const ElementRect& start, Grip grip, QPoint delta) {
    const qint64 dx = delta.x();
    const qint64 dy = delta.y();
    qint64 left = start.left;
    qint64 top = start.top;
    qint64 width = start.width;
    qint64 height = start.height;
    const bool leftEdge = grip == Grip::TopLeft || grip == Grip::BottomLeft || grip == Grip::Left;
    const bool topEdge = grip == Grip::TopLeft || grip == Grip::TopRight || grip == Grip::Top;
    const bool rightEdge = grip == Grip::BottomRight || grip == Grip::TopRight || grip == Grip::Right;
    const bool bottomEdge = grip == Grip::BottomRight || grip == Grip::BottomLeft || grip == Grip::Bottom;
    if (grip == Grip::Move) {
        left += dx;
        top += dy;
    }
    // A left or top grip moves that edge and changes the size by the opposite amount, so the far
    // edge stays put. Example: Left by -5 on (10, 10, 50, 40) gives left 5, width 55.
    if (leftEdge) {
        left += dx;
        width -= dx;
    }
    if (topEdge) {
        top += dy;
        height -= dy;
    }
    if (rightEdge)
        width += dx;
    if (bottomEdge)
        height += dy;
    // The minimum is applied after the edge has moved. Left by 60 on a width of 50 gives left 70
    // and width 5.
    width = std::max<qint64>(width, kMinimumFrameSize);
    height = std::max<qint64>(height, kMinimumFrameSize);
    return {saturate(left), saturate(top), saturate(width), saturate(height)};
}

// The comparison is exact and case-sensitive, and the first match in table order wins.
int positionButtonIndex(const QString& name) {
    for (size_t i = 0; i < kPositionButtons.size(); ++i) {
        if (name == QLatin1String(kPositionButtons[i].name))
            return int(i);
    }
    return -1;
}

const ElementRect* placedRect(const CoverDocument& document, const QString& element) {
    // Delegates to the non-const lookup, which only reads the document and returns a pointer into
    // it.
    return placedRect(const_cast<CoverDocument&>(document), element);
}

ElementRect* placedRect(CoverDocument& document, const QString& element) {
    if (element.isEmpty())
        return nullptr;
    if (element == QLatin1String("CK"))
        return &document.CK.rect;
    // Front texts are searched first, then back texts, then pictures, and the first name that
    // matches wins. BTo and BTit are not searched, because memosFollowLabels copies their
    // rectangles from BTo2 and BTit2.
    for (TextElement* text : document.frontTexts()) {
        if (text->name == element)
            return &text->rect;
    }
    for (TextElement* text :
         {&document.BTht, &document.BTno, &document.BTo2, &document.BTit2, &document.BTdt}) {
        if (text->name == element)
            return &text->rect;
    }
    for (PictureElement* picture : {&document.IM1, &document.IM2, &document.BckImg}) {
        if (picture->name == element)
            return &picture->rect;
    }
    return nullptr;
}

bool memosFollowLabels(CoverDocument& document) {
    bool changed = false;
    for (auto [memo, label] :
         {std::pair{&document.BTo, &document.BTo2}, std::pair{&document.BTit, &document.BTit2}}) {
        // Assigns only on a difference, so the result tells the caller whether anything changed.
        if (memo->rect != label->rect) {
            memo->rect = label->rect;
            changed = true;
        }
    }
    return changed;
}

bool PlacementState::isButtonVisible(int index) const {
    switch (index) {
    // The picture buttons follow their own flags rather than the mode, so after a toggle they can
    // show while the mode is off.
    case I1:
        return m_frontPictureButton;
    case I2:
        return m_backPictureButton;
    case B6:
        // The back picture is placed by layout files; its button never shows.
        return false;
    default:
        return index >= 0 && index < int(kPositionButtons.size()) && m_mode;
    }
}

void PlacementState::releasePositionButtons() {
    detachHandle();
    // CKP and B6 stay pressed, although the handle is detached in every case.
    if (m_pressed != CKP && m_pressed != B6)
        m_pressed = -1;
}

void PlacementState::setPlacementMode(bool on) {
    m_mode = on;
    m_frontPictureButton = on;
    m_backPictureButton = on;
}

void PlacementState::switchPlacementMode() {
    const bool wasOn = m_mode;
    releasePositionButtons();
    if (wasOn)
        detachHandle();
    // Both picture-button flags are reset to the new mode, so any earlier toggle is discarded.
    setPlacementMode(!wasOn);
}

void PlacementState::clickButton(int index) {
    // An out-of-range index changes nothing, not even the handle.
    if (index < 0 || index >= int(kPositionButtons.size()))
        return;
    if (m_pressed == index) {
        m_pressed = -1;
        detachHandle();
        return;
    }
    m_pressed = index;
    // Pressing another button replaces the pressed one and moves the handle to that button's
    // element, with no detach in between.
    m_handleElement = QString::fromLatin1(kPositionButtons[size_t(index)].element);
}
