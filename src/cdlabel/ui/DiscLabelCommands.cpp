/*
 * Owns the disc label window and gives two command items, both of which show it maximised and in
 * front.
 */
#include "cdlabel/ui/DiscLabelCommands.h"

#include <QWidget>

#include "cdlabel/ui/FrmCD.h"

DiscLabelCommands::DiscLabelCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_window(new FrmCD(session, qobject_cast<QWidget*>(parent))) {}

FrmCD* DiscLabelCommands::window() const {
    return m_window.data();
}

std::vector<CommandItem> DiscLabelCommands::commandItems() {
    return {
        {"TisknaCD1", [this] { TisknaCD1Click(); }},
        {"PotickCD", [this] { TisknaCD1Click(); }},
    };
}

void DiscLabelCommands::TisknaCD1Click() {
    // QPointer reads null once the window has been deleted, and then the command does nothing.
    if (!m_window)
        return;
    m_window->showMaximized();
    m_window->raise();
    m_window->activateWindow();
}
