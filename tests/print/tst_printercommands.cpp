// The main window's "&Nastavení ovladače tisku" and "&Informovat o chybě", end to end from their
// menu items: the driver dialog switching the one-side views, the support mail handed to the
// desktop, the settings error, and the message offered for copying when no mail program takes it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "FixedPrinters.h"
#include "persist/UserSettings.h"
#include "print/PrintDriverSettings.h"
#include "print/SupportMail.h"
#include "print/ui/FrmDriver.h"
#include "print/ui/FrmZprava.h"
#include "print/ui/PrinterCommands.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// The same native user-scope store the program writes. init clears it, so each test starts with no
// stored driver or mail address.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Kavrin"_s, u"Velmora"_s);
}

// Receives the addresses the program hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Registered by name ("open") with QDesktopServices, which calls it with each mailto link
    // instead of the system handler.
    void open(const QUrl& url) { opened << url; }
};

// Runs `step` on the driver dialog once it is open and modal; a dialog that never comes fails
// the test instead of blocking it.
void whenDriverDialogOpens(std::function<void(TFrmDriver&)> step) {
    // Triggering the menu item does not return while the modal dialog is open, so the step has to
    // run from this timer inside the dialog's own event loop. The timer is polled every 10 ms and
    // deletes itself once it has fired the step or the 10 s deadline has passed.
    auto* poll = new QTimer;
    // Shared, so the lambda's copies all read one deadline.
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step, deadline] {
        if (auto* dialog = qobject_cast<TFrmDriver*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            step(*dialog);
        } else if (deadline->hasExpired()) {
            poll->deleteLater();
            QFAIL("the driver dialog did not open");
        }
    });
    poll->start(10);
}

// Members are built in declaration order: dialogs before the window that uses them, and the window
// before the lookup of its PrinterCommands. printers stays a raw pointer after ownership moves
// into commands.
struct MainWindow {
    ScriptedDialogs dialogs;
    TFrmMain window{dialogs};
    PrinterCommands* commands = window.findChild<PrinterCommands*>();
    FixedPrinters* printers = nullptr;
    QList<QUrl> mailed;
    bool mailProgramThere = true;

    MainWindow() {
        auto fixed = std::make_unique<FixedPrinters>();
        printers = fixed.get();
        commands->setInformationSource(std::move(fixed));
        // Records every link. It returns mailProgramThere, so a test sets that to false to act as
        // if no mail program took the link. The lambda captures this, so the fixture must stay
        // where it was built.
        commands->setMailOpener([this](const QUrl& link) {
            mailed << link;
            return mailProgramThere;
        });
    }
};

} // namespace

class TestPrinterCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void confirmSwitchesOneSideViews_data();
    void confirmSwitchesOneSideViews();
    void stornoLeavesTheViews();
    void dialogShowsTheDefaultPrinterResolution();

    void supportMailHandedToTheMailProgram();
    void unreadableSettingsReportedOnce();
    void noMailProgram();
    void desktopOpensTheLink();
};

void TestPrinterCommands::initTestCase() {
    // No desktop cache tool is started for the association the main window writes.
    qputenv("PATH", "");
}

void TestPrinterCommands::init() {
    userSettings().clear();
}

// Deletes any message window a failing test left open, so the next test's findChild starts clean.
void TestPrinterCommands::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFrmZprava*>(window))
            delete window;
    }
}

// ---- Driver settings

void TestPrinterCommands::confirmSwitchesOneSideViews_data() {
    // entry is the combo index chosen; offered is whether the one-side views end up enabled. Only
    // index 0 enables them.
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("offered");
    QTest::newRow("KavrinReport") << 2 << false;
    QTest::newRow("HyperReport") << 0 << true;
    QTest::newRow("QuickReport") << 1 << false;
}

void TestPrinterCommands::confirmSwitchesOneSideViews() {
    QFETCH(int, entry);
    QFETCH(bool, offered);
    MainWindow main;
    // The views start in the opposite state, so the checks below see a change.
    main.window.JenPredni->setEnabled(!offered);
    main.window.JenZadni->setEnabled(!offered);
    whenDriverDialogOpens([entry](TFrmDriver& dialog) {
        dialog.Combo->setCurrentIndex(entry);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
        // choice would send it.
        emit dialog.Combo->activated(entry);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    main.window.Nastaven2->trigger();
    QCOMPARE(PrintDriverSettings::driver(), entry);
    QCOMPARE(main.window.JenPredni->isEnabled(), offered);
    QCOMPARE(main.window.JenZadni->isEnabled(), offered);
    QVERIFY(main.window.Obstrany1->isEnabled());
    // Created for one use.
    QVERIFY(!main.window.findChild<TFrmDriver*>());
    QVERIFY(main.dialogs.asked.isEmpty());
}

void TestPrinterCommands::stornoLeavesTheViews() {
    // Stored driver 2, which is why Roz is expected visible when the dialog opens.
    UserSettings::writeInteger(PrintDriverSettings::kDriverSetting, 2);
    MainWindow main;
    whenDriverDialogOpens([](TFrmDriver& dialog) {
        QVERIFY(dialog.Roz->isVisibleTo(&dialog));
        dialog.Combo->setCurrentIndex(1);
        emit dialog.Combo->activated(1);
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    });
    main.window.Nastaven2->trigger();
    // The choice made in the combo is stored even though Button3 closed the dialog, yet both views
    // stay enabled.
    QCOMPARE(PrintDriverSettings::driver(), 1);
    QVERIFY(main.window.JenPredni->isEnabled());
    QVERIFY(main.window.JenZadni->isEnabled());
}

void TestPrinterCommands::dialogShowsTheDefaultPrinterResolution() {
    MainWindow main;
    main.printers->resolution = 1200;
    QString shown;
    whenDriverDialogOpens([&shown](TFrmDriver& dialog) {
        shown = dialog.Val->text();
        dialog.reject();
    });
    main.window.Nastaven2->trigger();
    // The default printer's resolution is shown as the text "Px/Palec = <value>".
    QCOMPARE(shown, u"Px/Palec = 1200"_s);
}

// ---- Support mail

void TestPrinterCommands::supportMailHandedToTheMailProgram() {
    MainWindow main;
    main.printers->information.printers = QStringList{u"A"_s, u"B"_s};
    main.printers->information.defaultPrinter = u"B"_s;
    main.printers->information.device.printQuality = -4;
    // Status bits 0 and 4; the expected body ends with the two words these give.
    main.printers->information.status = 1u << 0 | 1u << 4;
    UserSettings::writeString(SupportMail::kAddressSetting, u"servis@example.cz"_s);
    main.window.Odeslatinformaceochyb1->trigger();
    // The printer information is read once per command.
    QCOMPARE(main.printers->reads, 1);
    QCOMPARE(main.mailed.size(), 1);
    const QUrl link = main.mailed.first();
    // The link must equal the one SupportMail builds. The checks below pin its encoding: spaces as
    // %20, newlines as %0A and "=" as %3D.
    QCOMPARE(link, SupportMail::forPrinters(main.printers->information, u"servis@example.cz"_s).url());
    QVERIFY(
        link.toEncoded().startsWith("mailto:servis@example.cz?Subject=Informace%20z%20QXN1.60&Body=Zde%20"));
    QVERIFY(link.toEncoded().contains("%0AList:%0AA%0AB%0A%0ADefPrnter%3DB%0ASpecVersion%3D0%0A"));
    QVERIFY(link.toEncoded().contains("%0APrintQuality%3D-4%0A"));
    QVERIFY(link.toEncoded().endsWith("%0AStatus%3D-paused-paper%20out"));
    QVERIFY(main.dialogs.asked.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestPrinterCommands::unreadableSettingsReportedOnce() {
    MainWindow main;
    main.printers->information.printers = QStringList{u"Vzdálená"_s};
    main.printers->information.defaultPrinter = u"Vzdálená"_s;
    // The device settings cannot be read: one message, yet the mail is still built, with Duplex=0
    // in its body.
    main.printers->information.deviceSettingsRead = false;
    main.window.Odeslatinformaceochyb1->trigger();
    QCOMPARE(main.dialogs.messages(), QStringList{u"Unable to get devmode info"_s});
    QCOMPARE(main.mailed.size(), 1);
    QVERIFY(QUrlQuery(main.mailed.first())
                .queryItemValue(u"Body"_s, QUrl::FullyDecoded)
                .contains(u"\nDuplex=0\n"_s));
}

void TestPrinterCommands::noMailProgram() {
    MainWindow main;
    main.mailProgramThere = false;
    main.printers->information.printers = QStringList{u"A"_s};
    main.printers->information.defaultPrinter = u"A"_s;
    main.window.Odeslatinformaceochyb1->trigger();
    QCOMPARE(main.mailed.size(), 1);
    // When the opener refuses the link, a message window is shown as a child of the main window,
    // filled from the same SupportMail with the default address.
    auto* offer = main.window.findChild<TFrmZprava*>();
    QVERIFY(offer);
    QVERIFY(offer->isVisible());
    QCOMPARE(offer->windowTitle(), u"Informovat o chybě"_s);
    const SupportMail mail =
        SupportMail::forPrinters(main.printers->information, SupportMail::kDefaultAddress);
    QCOMPARE(offer->Komu->text(), u"podpora@kavrin.cz"_s);
    QCOMPARE(offer->Predmet->text(), u"Informace z QXN1.60"_s);
    QCOMPARE(offer->Zprava->toPlainText(), mail.body);
    QVERIFY(offer->Zprava->isReadOnly());

    QApplication::clipboard()->clear();
    QTest::mouseClick(offer->Kopirovat, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(),
             u"Komu: podpora@kavrin.cz\nPředmět: Informace z QXN1.60\n\n"_s + mail.body);
    QTest::mouseClick(offer->Zavrit, Qt::LeftButton);
    // Polled, because the window need not be gone as soon as the click returns.
    QTRY_VERIFY(!main.window.findChild<TFrmZprava*>());
}

void TestPrinterCommands::desktopOpensTheLink() {
    // Without an opener of the test's, the link goes to the desktop's mail handler.
    UrlRecorder desktop;
    // The handler is set just for this trigger and removed right after, so no other test's links
    // reach the recorder.
    QDesktopServices::setUrlHandler(u"mailto"_s, &desktop, "open");
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    auto* commands = window.findChild<PrinterCommands*>();
    auto fixed = std::make_unique<FixedPrinters>();
    fixed->information.printers = QStringList{u"A"_s};
    fixed->information.defaultPrinter = u"A"_s;
    // The information is copied before the move, because fixed is empty afterwards.
    const PrinterInformation information = fixed->information;
    commands->setInformationSource(std::move(fixed));
    window.Odeslatinformaceochyb1->trigger();
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    QCOMPARE(desktop.opened,
             QList<QUrl>{SupportMail::forPrinters(information, SupportMail::kDefaultAddress).url()});
    // The desktop took the link, so no message window is offered.
    QVERIFY(!window.findChild<TFrmZprava*>());
}

RAVELUND_TEST_MAIN(TestPrinterCommands)
#include "tst_printercommands.moc"
