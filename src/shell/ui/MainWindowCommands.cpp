#include "shell/ui/MainWindowCommands.h"

#include <QWidget>

#include "cdlabel/ui/DiscLabelCommands.h"
#include "cover/ui/CoverDesignWindows.h"
#include "print/ui/PrinterCommands.h"
#include "print/ui/TemplateWindows.h"
#include "shell/BarcodeCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/PictureCommands.h"
#include "shell/PrintCommands.h"

void installMainWindowCommands(QWidget& window, CoverSession& session, UserDialogs& dialogs) {
    installCommands<LayoutCommands>(window, session);
    installCommands<PictureCommands>(window, session);
    installCommands<BarcodeCommands>(window, session);
    installCommands<CoverDesignWindows>(window, session);
    installCommands<PrintCommands>(window, session)
        ->adoptTemplateDisplay(std::make_unique<TemplateWindows>(dialogs));
    installCommands<DiscLabelCommands>(window, session);
    PrinterCommands::install(window, dialogs);
}
