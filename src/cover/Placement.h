#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QtCore/qnamespace.h>
#include <array>

#include "cover/CoverDocument.h"

// Moving and resizing cover elements with the selection handle, without any widget: which grip
// lies under the pointer, what a drag does to the handle's frame, and the state of the placement
// mode with its position buttons.

// ---- Selection handle geometry

// The part of the handle a drag takes hold of.
enum class Grip { TopLeft, BottomRight, TopRight, BottomLeft, Top, Bottom, Left, Right, Move };

// The handle is this much larger than its element on each side.
inline constexpr int kHandleMarginLeftTop = 2;
inline constexpr int kHandleMarginRightBottom = 3;
// A dragged frame is never narrower or lower than this; its element can thus shrink to 0 x 0.
inline constexpr int kMinimumFrameSize = 5;

// The frame of a handle attached to an element with rectangle `element`.
ElementRect handleFrameAround(const ElementRect& element);
// The element rectangle a handle frame stands for: the frame less its margins.
ElementRect elementInside(const ElementRect& frame);

// The grip at `point`, given in the handle's own coordinates, of a handle of `size`. Corners take
// the 5 pixels around them, the edge grips 3 pixels either side of an edge's exact middle and 5
// pixels across the edge; where zones overlap, the later of corners top-left, bottom-right,
// top-right, bottom-left, then edges top, bottom, left, right wins.
Grip gripAt(QPoint point, QSize size);

// The pointer over a grip.
Qt::CursorShape pointerShapeFor(Grip grip);

// The pointer position a drag works with: kept within 0 .. width and 0 .. height of the area the
// handle lies on.
QPoint clampToArea(QPoint point, QSize area);

// The frame after a drag of `grip` by (dx, dy) from `start`: moved edges follow the pointer, a
// move shifts the whole frame; a width or height below the minimum becomes the minimum.
ElementRect dragFrame(const ElementRect& start, Grip grip, QPoint delta);

// ---- Position buttons

struct PositionButtonSpec {
    const char* name;
    const char* element; // the element the handle is put on
    int left;
    int top;
    int width;
    int height;
    const char* hint; // UTF-8
};

enum PositionButtonIndex : int { M1, M2, M3, M4, M5, M6, M7, B1, B2, B3, B4, B5, I1, I2, CKP, B6 };

inline constexpr std::array<PositionButtonSpec, 16> kPositionButtons = {{
    {"M1", "MTht", 518, 78, 22, 23, "Změna pozice textu"},
    {"M2", "MThn", 518, 161, 22, 23, "Změna pozice textu"},
    {"M3", "MTn", 518, 223, 22, 23, "Změna pozice textu"},
    {"M4", "MTdn", 518, 285, 22, 23, "Změna pozice textu"},
    {"M5", "MTit", 518, 374, 22, 23, "Změna pozice textu"},
    {"M6", "MTdit", 518, 451, 22, 23, "Změna pozice textu"},
    {"M7", "MTdt", 518, 505, 22, 23, "Změna pozice textu"},
    {"B1", "BTht", 630, 618, 22, 22, "Změna pozice textu"},
    {"B2", "BTno", 630, 674, 22, 22, "Změna pozice textu"},
    {"B3", "BTo2", 630, 715, 22, 22, "Změna pozice textu"},
    {"B4", "BTit2", 630, 953, 22, 22, "Změna pozice textu"},
    {"B5", "BTdt", 630, 1024, 22, 22, "Změna pozice textu"},
    {"I1", "IM1", 17, 43, 22, 22, "Změna pozice pohyblivého obrázku"},
    {"I2", "IM2", 16, 580, 22, 22, "Změna pozice pohyblivého obrázku"},
    {"CKP", "CK", 16, 620, 22, 22, "Změna pozice čárového kódu"},
    {"B6", "BckImg", 16, 1026, 22, 22, "Změna pozice textu"},
}};

// The index of the button with that object name, or -1.
int positionButtonIndex(const QString& name);

// The rectangle of an element the handle can be put on (the names of kPositionButtons), or null.
ElementRect* placedRect(CoverDocument& document, const QString& element);
const ElementRect* placedRect(const CoverDocument& document, const QString& element);

// The memos are stored with the rectangles of their display labels, which the user places.
// True when a memo's rectangle changed.
bool memosFollowLabels(CoverDocument& document);

// ---- Placement mode

// The placement mode (the check of "ZmenPos"), whether the moving pictures' position buttons are
// shown (the checks of "ZmenPos1" and "ZmenPos2"), which position button is pressed and what the
// selection handle is attached to.
class PlacementState {
public:
    bool placementMode() const { return m_mode; }
    bool frontPictureButtonShown() const { return m_frontPictureButton; }
    bool backPictureButtonShown() const { return m_backPictureButton; }
    // The pressed position button, or -1 when all are raised.
    int pressedButton() const { return m_pressed; }
    // The element the handle encloses; empty while it is detached.
    const QString& handleElement() const { return m_handleElement; }

    bool isButtonVisible(int index) const;
    bool isButtonPressed(int index) const { return index == m_pressed; }

    // Detaches the handle and raises every button but the barcode's and the back picture's.
    void releasePositionButtons();
    // The three checks take the new state; the buttons show or hide with it (the back picture's
    // button stays hidden).
    void setPlacementMode(bool on);
    // Releases the buttons and turns the mode over.
    void switchPlacementMode();
    // Shows the moving picture's button if hidden, hides it if shown; the handle stays.
    void toggleFrontPictureButton() { m_frontPictureButton = !m_frontPictureButton; }
    void toggleBackPictureButton() { m_backPictureButton = !m_backPictureButton; }
    // A position button was clicked: a raised one is pressed (raising the others) and takes the
    // handle; the pressed one is raised and the handle detached.
    void clickButton(int index);
    void detachHandle() { m_handleElement.clear(); }

private:
    bool m_mode = false;
    bool m_frontPictureButton = false;
    bool m_backPictureButton = false;
    int m_pressed = -1;
    QString m_handleElement;
};
