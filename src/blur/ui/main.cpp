/*
 * Starts the tool in one of two ways. A batch invocation runs without creating a QApplication, and
 * a failure goes to stderr with its nonzero status. Any other invocation opens the window.
 */
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "blur/CommandLine.h"
#include "blur/ui/Form1.h"
#include "blur/ui/ToolDialogs.h"

int main(int argc, char** argv) {
    // The arguments as given, before Qt takes out the ones it understands.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (zastrel::isBatchInvocation(arguments)) {
        QString message;
        const int status = zastrel::runBatch(arguments, &message);
        // A successful batch run prints nothing.
        if (status != 0)
            std::fprintf(stderr, "zastrel: %s\n", message.toLocal8Bit().constData());
        return status;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rozmazání obrázku"));
    zastrel::WidgetToolDialogs dialogs;
    zastrel::Form1 window(arguments, dialogs);
    // The dialogs get their parent only now, because the window needs them in its constructor.
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
