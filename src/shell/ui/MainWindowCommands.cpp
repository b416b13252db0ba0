#include "shell/ui/MainWindowCommands.h"

#include <QWidget>

#include "cdlabel/ui/DiscLabelCommands.h"
#include "cover/ui/CoverDesignWindows.h"
#include "print/ui/PrinterCommands.h"
#include "shell/BarcodeCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/PictureCommands.h"
#include "shell/PrintCommands.h"
#include "shell/ui/BusyWork.h"

void installMainWindowCommands(QWidget& window, CoverSession& session, UserDialogs& dialogs) {
    installCommands<LayoutCommands>(window, session);
    installCommands<PictureCommands>(window, session)->setWorkRunner(&runWhileBusy);
    installCommands<BarcodeCommands>(window, session);
    installCommands<CoverDesignWindows>(window, session);
    installCommands<PrintCommands>(window, session);
    installCommands<DiscLabelCommands>(window, session);
    PrinterCommands::install(window, dialogs);
}
