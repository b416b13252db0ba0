#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;
class FrmCD;

// The disc label on the main window: its window, created once with the main window, and the
// items that show it ("&Tisk nálepky na CD" `TisknaCD1`, Alt+C, and the tool-bar item
// `PotickCD`): maximised, without blocking the main window. Installed on the main window
// (installCommands), whose window the label's becomes.
class DiscLabelCommands : public QObject {
    Q_OBJECT
public:
    explicit DiscLabelCommands(CoverSession& session, QObject* parent = nullptr);

    std::vector<CommandItem> commandItems();
    void TisknaCD1Click();
    FrmCD* window() const;

private:
    // A window of the main window, which deletes it.
    QPointer<FrmCD> m_window;
};
