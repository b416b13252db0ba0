/*
 * Ties a PlacementState to its views on the design surface. The controller creates the position
 * buttons and the selection handle, and every change, whether from a menu item, a session signal
 * or a caption click on the surface, ends in showState. showState pushes the state to the buttons,
 * the menu checks and the handle. A finished drag writes the new rectangle into the session's
 * document inside one CoverSession::Edit, and stored memos are moved after their labels.
 * installPlacement builds the controller and finds the window's items by object name.
 */
#include "cover/ui/PlacementController.h"

#include <QAbstractButton>
#include <QAction>

#include "cover/ui/DesignSurface.h"
#include "cover/ui/PositionButtons.h"
#include "cover/ui/SelectionHandle.h"
#include "shell/CoverSession.h"

PlacementController::PlacementController(DesignSurface& surface, CoverSession& session, QObject* parent)
    : QObject(parent), m_surface(surface), m_session(session), m_buttons(new PositionButtons(&surface)),
      m_handle(new SelectionHandle(&surface)) {
    connect(m_buttons, &PositionButtons::clicked, this, &PlacementController::positionButtonClicked);
    connect(m_handle, &SelectionHandle::elementPlaced, this, &PlacementController::placeElement);
    connect(m_handle, &SelectionHandle::pointerMoved, this, &PlacementController::followLabels);
    // Only the captions "Lb1" and "LB3" react, toggling the front and back moving picture's
    // button. Any other caption is ignored.
    connect(&surface, &DesignSurface::movingPictureCaptionClicked, this, [this](const QString& caption) {
        if (caption == QLatin1String("Lb1"))
            ZmenPos1Click();
        else if (caption == QLatin1String("LB3"))
            ZmenPos2Click();
    });
    // When the session turns the mode off, the buttons are released too. FNoSave is not called
    // here, unlike on a user click.
    connect(&session, &CoverSession::placementModeOff, this, [this] {
        m_state.setPlacementMode(false);
        m_state.releasePositionButtons();
        showState();
    });
    connect(&session, &CoverSession::positionButtonsReleased, this,
            &PlacementController::releasePositionButtons);
    // The button is only shown, never hidden, because calling the toggle while it is shown would
    // hide it. Side 1 means the front picture; any other value means the back.
    connect(&session, &CoverSession::movingPictureButtonWanted, this, [this](int side) {
        const bool shown = side == 1 ? m_state.frontPictureButtonShown() : m_state.backPictureButtonShown();
        if (!shown)
            side == 1 ? ZmenPos1Click() : ZmenPos2Click();
    });
    // Undo, layouts and loading move elements; the handle stays around its element.
    connect(&session, &CoverSession::documentChanged, this, &PlacementController::showState);
    // This first showState makes the buttons and the handle match the fresh state before any input
    // arrives.
    showState();
}

void PlacementController::setCheckItems(QAction* ZmenPos, QAction* ZmenPos1, QAction* ZmenPos2) {
    m_ZmenPos = ZmenPos;
    m_ZmenPos1 = ZmenPos1;
    m_ZmenPos2 = ZmenPos2;
    // Null items are skipped. The others are made checkable, because setChecked in showState has
    // no effect on an item that cannot be checked.
    for (QAction* item : {ZmenPos, ZmenPos1, ZmenPos2}) {
        if (item)
            item->setCheckable(true);
    }
    showState();
}

void PlacementController::ZmenPosClick() {
    m_session.FNoSave();
    m_state.switchPlacementMode();
    showState();
}

void PlacementController::ZmenPos1Click() {
    m_session.FNoSave();
    m_state.toggleFrontPictureButton();
    showState();
}

void PlacementController::ZmenPos2Click() {
    m_session.FNoSave();
    m_state.toggleBackPictureButton();
    showState();
}

void PlacementController::releasePositionButtons() {
    m_state.releasePositionButtons();
    showState();
}

void PlacementController::setPlacementMode(bool on) {
    m_state.setPlacementMode(on);
    showState();
}

void PlacementController::positionButtonClicked(int index) {
    // The state decides what the click means. showState then rewrites every button's checked flag,
    // so a toggle the state does not take is undone on screen.
    m_state.clickButton(index);
    showState();
}

void PlacementController::showState() {
    m_buttons->show(m_state);
    if (m_ZmenPos)
        m_ZmenPos->setChecked(m_state.placementMode());
    if (m_ZmenPos1)
        m_ZmenPos1->setChecked(m_state.frontPictureButtonShown());
    if (m_ZmenPos2)
        m_ZmenPos2->setChecked(m_state.backPictureButtonShown());

    // A null result means the state names no handle element or the document has none at that
    // place. In that case the handle is hidden.
    const ElementRect* element = placedRect(m_session.document(), m_state.handleElement());
    if (!element) {
        m_handle->detach();
    } else if (!m_handle->isDragging() &&
               (!m_handle->isAttached() || elementInside(m_handle->frame()) != *element)) {
        m_handle->attach(*element);
    }
    // stateChanged is emitted on every call, even when nothing changed.
    emit stateChanged();
}

void PlacementController::placeElement(const ElementRect& rect) {
    ElementRect* element = placedRect(m_session.document(), m_state.handleElement());
    // An unchanged rectangle returns before the Edit guard is made, so it creates no edit. The
    // guard then spans both the rectangle write and the memo update.
    if (!element || *element == rect)
        return;
    // A placed element is an unsaved change even when the mode was switched on before the last save.
    const CoverSession::Edit edit(m_session);
    *element = rect;
    // The stored memo goes with its label in the same step, so saving straight after the drag
    // keeps the new place.
    memosFollowLabels(m_session.document());
}

void PlacementController::followLabels() {
    // The session is notified only when memosFollowLabels reports a move. Plain pointer motion
    // therefore sends no document-changed signal and no showState.
    if (memosFollowLabels(m_session.document()))
        m_session.notifyDocumentChanged();
}

PlacementController* installPlacement(DesignSurface& surface, CoverSession& session, QWidget& window) {
    // The window is the controller's parent and owns it.
    auto* controller = new PlacementController(surface, session, &window);
    auto* ZmenPos = window.findChild<QAction*>(QStringLiteral("ZmenPos"));
    auto* ZmenPos1 = window.findChild<QAction*>(QStringLiteral("ZmenPos1"));
    auto* ZmenPos2 = window.findChild<QAction*>(QStringLiteral("ZmenPos2"));
    // Any item the window lacks is simply left unbound.
    if (ZmenPos)
        QObject::connect(ZmenPos, &QAction::triggered, controller, &PlacementController::ZmenPosClick);
    if (ZmenPos1)
        QObject::connect(ZmenPos1, &QAction::triggered, controller, &PlacementController::ZmenPos1Click);
    if (ZmenPos2)
        QObject::connect(ZmenPos2, &QAction::triggered, controller, &PlacementController::ZmenPos2Click);
    // Moving the barcode ("&Přesunout") is the placement mode, whose buttons include the barcode's.
    if (auto* Pesunout1 = window.findChild<QAction*>(QStringLiteral("Pesunout1")))
        QObject::connect(Pesunout1, &QAction::triggered, controller, &PlacementController::ZmenPosClick);
    // APohyb is looked up as a button first. An action of that name is bound only when no such
    // button exists.
    if (auto* button = window.findChild<QAbstractButton*>(QStringLiteral("APohyb")))
        QObject::connect(button, &QAbstractButton::clicked, controller, &PlacementController::APohybClick);
    else if (auto* action = window.findChild<QAction*>(QStringLiteral("APohyb")))
        QObject::connect(action, &QAction::triggered, controller, &PlacementController::APohybClick);
    // setCheckItems comes last, making the found items checkable and showing the current state on
    // them.
    controller->setCheckItems(ZmenPos, ZmenPos1, ZmenPos2);
    return controller;
}
