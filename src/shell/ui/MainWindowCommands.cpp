/*
 * Installs each subsystem's command object on the main window through installCommands, which
 * returns the installed object, then links some of them by signals. Pictures chosen through the
 * picture commands go on to the spine designer and to the disc label window. Each forwarding
 * lambda skips the call when its window pointer is null.
 */
#include "shell/ui/MainWindowCommands.h"

#include <QWidget>

#include "cdlabel/ui/DiscLabelCommands.h"
#include "cdlabel/ui/FrmCD.h"
#include "cover/ui/CoverDesignWindows.h"
#include "cover/ui/FrmNzvCD.h"
#include "print/ui/PrinterCommands.h"
#include "print/ui/TemplateWindows.h"
#include "shell/BarcodeCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/PictureCommands.h"
#include "shell/PrintCommands.h"
#include "shell/ui/BusyWork.h"

void installMainWindowCommands(QWidget& window, CoverSession& session, UserDialogs& dialogs) {
    installCommands<LayoutCommands>(window, session);
    auto* pictures = installCommands<PictureCommands>(window, session);
    // Picture commands hand their work to runWhileBusy instead of running it directly.
    pictures->setWorkRunner(&runWhileBusy);
    installCommands<BarcodeCommands>(window, session);
    const auto* designWindows = installCommands<CoverDesignWindows>(window, session);
    // The spine designer's picture dialog starts with the background picture last chosen.
    QObject::connect(pictures, &PictureCommands::backgroundChosen, designWindows,
                     [designWindows](const QString& path) {
                         if (TFrmNzvCD* spine = designWindows->spineDesigner())
                             spine->designer().offerPictureFile(path);
                     });
    // The print commands take ownership of the template windows, which are built on the same
    // dialogs.
    installCommands<PrintCommands>(window, session)
        ->adoptTemplateDisplay(std::make_unique<TemplateWindows>(dialogs));
    const auto* discLabel = installCommands<DiscLabelCommands>(window, session);
    // A front picture opened on the cover is the disc label's next picture to offer.
    QObject::connect(pictures, &PictureCommands::frontBackgroundChosen, discLabel,
                     [discLabel](const QString& path) {
                         if (FrmCD* label = discLabel->window())
                             label->setCurrentPicture(path);
                     });
    PrinterCommands::install(window, dialogs);
}
