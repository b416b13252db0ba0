#pragma once

#include <QObject>

class CoverSession;

// The print command of the main window (tool-bar item `Tisk`, menu item `Tisk2`): it reads the
// setting `Drv` at each use and prints through the driver chosen there.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    explicit PrintCommands(CoverSession& session, QObject* parent = nullptr);

    // Creates the commands as a child of `window` and connects its items Tisk and Tisk2, found by
    // object name (actions by `triggered`, tool buttons by `clicked`).
    static PrintCommands* install(QObject& window, CoverSession& session);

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
