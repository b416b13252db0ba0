#include "shell/ui/MainWindowCommands.h"

#include <QWidget>

#include "shell/BarcodeCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/PictureCommands.h"

void installMainWindowCommands(QWidget& window, CoverSession& session) {
    installCommands<LayoutCommands>(window, session);
    installCommands<PictureCommands>(window, session);
    installCommands<BarcodeCommands>(window, session);
}
