#include "shell/PrintCommands.h"

#include <QAction>
#include <QMetaMethod>

#include "base/UserDialogs.h"
#include "print/CoverPage.h"
#include "print/PagePrinting.h"
#include "print/PrintDriverSettings.h"
#include "shell/CoverSession.h"

namespace {
const char* const kPrintItems[] = {"Tisk", "Tisk2"};
} // namespace

PrintCommands::PrintCommands(CoverSession& session, QObject* parent) : QObject(parent), m_session(session) {}

PrintCommands* PrintCommands::install(QObject& window, CoverSession& session) {
    auto* commands = new PrintCommands(session, &window);
    for (const char* name : kPrintItems) {
        QObject* item = window.findChild<QObject*>(QString::fromLatin1(name));
        if (!item)
            continue;
        if (auto* action = qobject_cast<QAction*>(item)) {
            connect(action, &QAction::triggered, commands, &PrintCommands::TiskClick);
            continue;
        }
        // A tool button: the core does not know the widget classes, only their signals.
        const QMetaObject* itemMeta = item->metaObject();
        const int clicked = itemMeta->indexOfSignal("clicked()");
        const int command = commands->metaObject()->indexOfSlot("TiskClick()");
        if (clicked >= 0 && command >= 0)
            connect(item, itemMeta->method(clicked), commands, commands->metaObject()->method(command));
    }
    return commands;
}

void PrintCommands::TiskClick() {
    switch (PrintDriverSettings::driver()) {
    case PrintDriverSettings::FirstReportEngine:
    case PrintDriverSettings::SecondReportEngine:
        m_session.dialogs().information(
            QStringLiteral("Zvolený ovladač tisku zatím není k dispozici; tiskne ovladač "
                           "„KavrinReport (náš ovladač tisku)“."));
        return;
    case PrintDriverSettings::BuiltIn:
        KavrinTisk();
        return;
    default:
        return;
    }
}

void PrintCommands::KavrinTisk() {
    printWithBuiltInDriver(m_session.dialogs(), composeCoverPage(m_session.document()),
                           displayDesignResolution());
}
