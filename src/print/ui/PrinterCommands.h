#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "shell/CommandItems.h"

class PrinterInformationSource;
class QWidget;
class UserDialogs;

// The main window's commands "&Nastavení ovladače tisku" (the driver dialog) and "&Informovat o
// chybě" (the support mail with the printers' settings).
class PrinterCommands : public QObject {
    Q_OBJECT
public:
    // Hands a mail link to the user's mail program; false when nothing took it.
    using MailOpener = std::function<bool(const QUrl&)>;

    // Printers from CUPS, mail links through the desktop.
    PrinterCommands(QWidget& window, UserDialogs& dialogs);
    ~PrinterCommands() override;

    // Creates the commands as a child of `window` and connects the window's actions Nastaven2 and
    // Odeslatinformaceochyb1, found by object name, to them; the driver dialog switches the
    // window's actions JenPredni and JenZadni. Items that are missing are left out.
    static PrinterCommands* install(QWidget& window, UserDialogs& dialogs);
    std::vector<CommandItem> commandItems();

    void setInformationSource(std::unique_ptr<PrinterInformationSource> printers);
    void setMailOpener(MailOpener opener);

public Q_SLOTS:
    void Nastaven2Click();
    void Odeslatinformaceochyb1Click();

private:
    void setOneSideViewsOffered(bool offered);

    QWidget& m_window;
    UserDialogs& m_dialogs;
    std::unique_ptr<PrinterInformationSource> m_printers;
    MailOpener m_openMail;
};
