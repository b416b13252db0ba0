#include "shell/PrintCommands.h"

#include "base/UserDialogs.h"
#include "print/CoverPage.h"
#include "print/PagePrinting.h"
#include "print/PrintDriverSettings.h"
#include "shell/CoverSession.h"

PrintCommands::PrintCommands(CoverSession& session, QObject* parent) : QObject(parent), m_session(session) {}

PrintCommands* PrintCommands::install(QObject& window, CoverSession& session) {
    return installCommands<PrintCommands>(window, session);
}

std::vector<CommandItem> PrintCommands::commandItems() {
    return {
        {"Tisk", [this] { TiskClick(); }},
        {"Tisk2", [this] { TiskClick(); }},
    };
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
