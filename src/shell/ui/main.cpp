#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "shell/CommandLine.h"
#include "shell/FileAssociation.h"
#include "shell/HeadlessExport.h"
#include "shell/StartDirectory.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/ShellResources.h"
#include "shell/ui/WidgetDialogs.h"
#include "shell/ui/WindowCreation.h"

int main(int argc, char** argv) {
    // --help and the file exports need no window system.
    if (const std::optional<int> status = HeadlessExport::runFromCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    // Qt's own dialogs (files, fonts, colours) speak Czech like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // Scanned covers can be large bitmaps; the picture decoder sets its own limits.
    QImageReader::setAllocationLimit(1024);
    loadShellResources();
    // The application title "Tamberk CD" is the name of the program's desktop entry, which the
    // desktop shows for its windows. (A Qt display name would be appended to every caption.)
    QGuiApplication::setDesktopFileName(FileAssociation::kDesktopEntryName.chopped(8));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ravelund.svg")));

    // A relative project path means the folder the user started in, so it is resolved before the
    // program's own start directory becomes current.
    const QString projectPath = CommandLine::projectPath(app.arguments().mid(1), QDir::currentPath());

    WidgetDialogs dialogs;
    const StartDirectory::Prepared start =
        StartDirectory::prepare(StartDirectory::userDirectory(),
                                StartDirectory::shippedDirectory(QCoreApplication::applicationDirPath()));
    if (!start.error.isEmpty())
        dialogs.error(start.error);

    // The other windows of the program join this list as they come.
    std::unique_ptr<TFrmMain> FrmMain;
    WindowCreation::createInOrder({[&] { FrmMain = std::make_unique<TFrmMain>(dialogs); }}, dialogs);
    if (!FrmMain)
        return 1;

    dialogs.setWindow(FrmMain.get());
    QObject::connect(FrmMain.get(), &TFrmMain::closed, &app, &QApplication::quit);
    FrmMain->Params(projectPath);
    FrmMain->showAtStart();
    return app.exec();
}
