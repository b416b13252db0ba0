/*
 * Wires two main-window commands. The driver dialog's signal enables or disables the one-side view
 * actions. The support report reads the printers under a busy pointer, builds the mail, and hands
 * its link to the mail opener. When the opener fails, it offers the mail in a copy dialog instead.
 * The printer source and the mail opener can be replaced after construction.
 */
#include "print/ui/PrinterCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QWidget>

#include "base/UserDialogs.h"
#include "print/CupsPrinterInformation.h"
#include "print/SupportMail.h"
#include "print/ui/FrmDriver.h"
#include "print/ui/FrmZprava.h"
#include "shell/CommandItems.h"

namespace {
// The busy pointer while the printer system is asked.
class BusyPointer {
public:
    // The pointer is pushed here and popped in the destructor, so it comes back even when the read
    // leaves by an exception.
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
} // namespace

// Parented to the window, so the commands are deleted with it.
PrinterCommands::PrinterCommands(QWidget& window, UserDialogs& dialogs)
    : QObject(&window), m_window(window), m_dialogs(dialogs),
      m_printers(std::make_unique<CupsPrinterInformation>()),
      m_openMail([](const QUrl& link) { return QDesktopServices::openUrl(link); }) {}

PrinterCommands::~PrinterCommands() = default;

PrinterCommands* PrinterCommands::install(QWidget& window, UserDialogs& dialogs) {
    auto* commands = new PrinterCommands(window, dialogs);
    commands->setObjectName(QStringLiteral("PrinterCommands"));
    bindCommandItems(window, *commands, commands->commandItems());
    return commands;
}

std::vector<CommandItem> PrinterCommands::commandItems() {
    return {
        {"Nastaven2", [this] { Nastaven2Click(); }},
        {"Odeslatinformaceochyb1", [this] { Odeslatinformaceochyb1Click(); }},
    };
}

void PrinterCommands::setInformationSource(std::unique_ptr<PrinterInformationSource> printers) {
    m_printers = std::move(printers);
}

void PrinterCommands::setMailOpener(MailOpener opener) {
    m_openMail = std::move(opener);
}

void PrinterCommands::Nastaven2Click() {
    // Modal and on the stack; the signal's connection goes when the dialog is destroyed.
    TFrmDriver dialog(*m_printers, &m_window);
    connect(&dialog, &TFrmDriver::oneSideViewsChanged, this, &PrinterCommands::setOneSideViewsOffered);
    dialog.exec();
}

void PrinterCommands::setOneSideViewsOffered(bool offered) {
    // The actions are looked up by object name on each signal, and missing ones are skipped.
    for (const char* name : {"JenPredni", "JenZadni"}) {
        if (auto* item = m_window.findChild<QAction*>(QString::fromLatin1(name)))
            item->setEnabled(offered);
    }
}

void PrinterCommands::Odeslatinformaceochyb1Click() {
    PrinterInformation printers;
    {
        // The scope ends the busy pointer before any message or window appears.
        const BusyPointer busy;
        printers = m_printers->read();
    }
    // Once, not for every value the report lists.
    if (!printers.deviceSettingsRead)
        m_dialogs.error(QStringLiteral("Unable to get devmode info"));
    const SupportMail mail = SupportMail::forPrinters(printers, SupportMail::configuredAddress());
    // By default the desktop opens the link; true means a program took it and nothing more is
    // shown.
    if (m_openMail(mail.url()))
        return;
    // Not modal and owned by the window; WA_DeleteOnClose frees it when the user closes it.
    auto* offer = new TFrmZprava(mail, &m_window);
    offer->setAttribute(Qt::WA_DeleteOnClose);
    offer->show();
}
