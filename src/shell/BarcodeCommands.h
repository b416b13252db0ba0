#pragma once

#include <QObject>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;

// The barcode commands of the main window: for now showing and hiding the barcode ("&Zobrazit"
// in "Čár&ový kód", CrKod, and the tool-bar item CarKod). Moving it is the placement mode's.
class BarcodeCommands : public QObject {
    Q_OBJECT
public:
    BarcodeCommands(CoverSession& session, QObject* parent = nullptr);
    std::vector<CommandItem> commandItems();

    // Shows the barcode when hidden, hides it when shown.
    void CrKodClick();

private:
    CoverSession& m_session;
};
