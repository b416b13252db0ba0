#pragma once

#include <QObject>
#include <QPointer>

#include "cover/Placement.h"

class CoverSession;
class DesignSurface;
class PositionButtons;
class QAction;
class SelectionHandle;

// Placement on the design surface: the placement mode with its menu checks, the position buttons
// and the selection handle, working on the session's document. One drag is one undo step.
class PlacementController : public QObject {
    Q_OBJECT
public:
    PlacementController(DesignSurface& surface, CoverSession& session, QObject* parent = nullptr);

    const PlacementState& state() const { return m_state; }
    PositionButtons& buttons() { return *m_buttons; }
    SelectionHandle& handle() { return *m_handle; }

    // The checks of "Z&měnit pozice" and of the two "Přemí&stit pohyblivý obrázek" items show
    // the state from now on; any may be null.
    void setCheckItems(QAction* ZmenPos, QAction* ZmenPos1, QAction* ZmenPos2);

    // ---- Handlers and the shared operations.
    // Switches the placement mode ("Z&měnit pozice", the tool-bar `APohyb`, the barcode's
    // "&Přesunout"): sets the modified flag, releases the buttons and turns the mode over.
    void ZmenPosClick();
    void APohybClick() { ZmenPosClick(); }
    // Shows or hides the front (back) moving picture's position button; sets the modified flag.
    void ZmenPos1Click();
    void ZmenPos2Click();
    void releasePositionButtons();
    void setPlacementMode(bool on);
    // What a click on a position button does once its pressed state has turned over.
    void positionButtonClicked(int index);

signals:
    void stateChanged();

private:
    void showState();
    void placeElement(const ElementRect& rect);
    void followLabels();

    DesignSurface& m_surface;
    CoverSession& m_session;
    PlacementState m_state;
    PositionButtons* m_buttons;
    SelectionHandle* m_handle;
    QPointer<QAction> m_ZmenPos;
    QPointer<QAction> m_ZmenPos1;
    QPointer<QAction> m_ZmenPos2;
};

// Puts placement on the surface of `window` and binds the window's items by object name: the
// menu items "ZmenPos", "ZmenPos1", "ZmenPos2", the barcode's "Pesunout1" and the tool-bar item
// "APohyb" (a button or an action). The controller belongs to the window.
PlacementController* installPlacement(DesignSurface& surface, CoverSession& session, QWidget& window);
