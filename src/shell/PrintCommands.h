#pragma once

#include <QObject>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;

// The print command of the main window (tool-bar item `Tisk`, menu item `Tisk2`): it reads the
// setting `Drv` at each use and prints through the driver chosen there.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    explicit PrintCommands(CoverSession& session, QObject* parent = nullptr);

    // Installs the commands on `window` (installCommands), answering its items Tisk and Tisk2.
    static PrintCommands* install(QObject& window, CoverSession& session);
    std::vector<CommandItem> commandItems();

public Q_SLOTS:
    // "&Tisk": `Drv` 2 prints with the built-in driver; 0 and 1 would print through the
    // report-engine templates, which this build lacks, and the user is told so; other values
    // print nothing.
    void TiskClick();
    // The built-in driver: the print dialog, then the cover as one page, job "Tisk obalu CD".
    void KavrinTisk();

private:
    CoverSession& m_session;
};
