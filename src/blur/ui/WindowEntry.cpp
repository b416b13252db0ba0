// The window's entry point. The program loads this module only when it opens its window, so the
// batch mode runs without loading Qt at all.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>

#include "blur/ui/Form1.h"
#include "blur/ui/ToolDialogs.h"

extern "C" __attribute__((visibility("default"))) int zastrel_run_window(int argc, char** argv) {
    // The arguments as given, before Qt takes out the ones it understands.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rozmazání obrázku"));
    // Qt's own dialogs speak Czech like the rest of the tool.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    zastrel::WidgetToolDialogs dialogs;
    zastrel::Form1 window(arguments, dialogs);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
