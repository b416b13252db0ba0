/*
 * Wires the cover's design commands. The constructor creates the spine designer, puts the LRBtn
 * button on the window's design surface and connects both that button and the surface's
 * spineClicked signal to LRBtnClick. commandItems exposes both actions by name. Without a surface
 * the designer is still created, but there is no button and no connection.
 */
#include "cover/ui/CoverDesignWindows.h"

#include <QToolButton>

#include "cover/ui/DesignSurface.h"
#include "cover/ui/FrmNzvCD.h"
#include "cover/ui/FrmSetCK.h"
#include "shell/CoverSession.h"

namespace {
// Where the button stands on the surface: beside the back inlay, under its editing rows.
constexpr QRect kSpineButtonGeometry{657, 1070, 137, 25};
} // namespace

CoverDesignWindows::CoverDesignWindows(CoverSession& session, QObject* window)
    : QObject(window), m_session(session), m_window(qobject_cast<QWidget*>(window)) {
    m_spineDesigner = new TFrmNzvCD(session, m_window);
    auto* surface = window ? window->findChild<DesignSurface*>() : nullptr;
    // Without a surface m_LRBtn stays null, and spineButton returns null.
    if (!surface)
        return;
    m_LRBtn = new QToolButton(surface);
    m_LRBtn->setObjectName(QStringLiteral("LRBtn"));
    m_LRBtn->setText(QStringLiteral(" Název CD"));
    m_LRBtn->setToolTip(QStringLiteral("Editace bočního textu"));
    m_LRBtn->setStatusTip(QStringLiteral("Editace bočního textu"));
    m_LRBtn->setGeometry(kSpineButtonGeometry);
    m_LRBtn->show();
    connect(surface, &DesignSurface::spineClicked, this, &CoverDesignWindows::LRBtnClick);
}

CoverDesignWindows::~CoverDesignWindows() = default;

// The lambdas capture this, so they are valid only while this object lives.
std::vector<CommandItem> CoverDesignWindows::commandItems() {
    return {
        {"LRBtn", [this] { LRBtnClick(); }},
        {"Nastavit1", [this] { Nastavit1Click(); }},
    };
}

void CoverDesignWindows::LRBtnClick() {
    if (m_spineDesigner)
        m_spineDesigner->showDesigner();
}

void CoverDesignWindows::Nastavit1Click() {
    // The dialog lives on the stack; exec blocks until it closes, and it is destroyed on return.
    TFrmSetCK dialog(m_session, m_window);
    dialog.exec();
}
