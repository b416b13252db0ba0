/*
 * Checks printing of the cover through the built-in driver and the print commands, using scripted
 * dialogs and a fake print job that paints its page into an image at the printer's resolution. The
 * job writes what it saw into a shared PrinterLog that the test reads after the job is gone: the
 * title, how often it was begun, whether it reached the queue, and the painted page. init resets
 * the correction and driver settings before each test, and the rows cover cancelling, resolution
 * scaling, failures while opening or drawing, the driver setting, and the menu action.
 */
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QtTest>
#include <memory>

#include "persist/UserSettings.h"
#include "print/CoverPage.h"
#include "print/PagePrinting.h"
#include "shell/CoverSession.h"
#include "shell/PrintCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// What a printer saw of its job.
struct PrinterLog {
    int dpiX = 300;
    int dpiY = 300;
    // When false, begin returns no painter, so the job cannot be opened.
    bool opens = true;
    // When true, end reports failure after painting, so the page is drawn but never queued.
    bool failsWhileDrawing = false;
    QString title;
    QImage page;
    // Counted before the open can fail, so a failed open still shows one attempt.
    int begun = 0;
    // Raised only by a successful end, which is how the tests tell a queued job from a failed one.
    int handedToQueue = 0;
};

// A printer whose page is an image at its resolution.
class ImagePrinterJob : public PrintJob {
public:
    explicit ImagePrinterJob(std::shared_ptr<PrinterLog> log) : m_log(std::move(log)) {}
    int resolutionX() const override { return m_log->dpiX; }
    int resolutionY() const override { return m_log->dpiY; }
    // Records the title even when the open then fails. The page is 8 by 12 inches at the
    // horizontal resolution: 2400 × 3600 pixels at 300 dpi, whatever dpiY is.
    QPainter* begin(const QString& title) override {
        ++m_log->begun;
        m_log->title = title;
        if (!m_log->opens)
            return nullptr;
        m_log->page = QImage(m_log->dpiX * 8, m_log->dpiX * 12, QImage::Format_RGB32);
        m_log->page.fill(Qt::white);
        m_painter.begin(&m_log->page);
        return &m_painter;
    }
    // The painter is always ended first, so the image is complete even when the job then reports
    // failure.
    bool end() override {
        m_painter.end();
        if (m_log->failsWhileDrawing)
            return false;
        ++m_log->handedToQueue;
        return true;
    }
    // The failure message shown to the user is "Tisk se nezdařil. " followed by this text.
    QString errorString() const override { return QStringLiteral("Tiskárna je vypnutá."); }

private:
    std::shared_ptr<PrinterLog> m_log;
    QPainter m_painter;
};

ScriptedDialogs::PrinterAnswer printerFor(const std::shared_ptr<PrinterLog>& log) {
    // Each printer answer builds a new job, but all of them share the one log the test holds.
    return [log] { return std::make_unique<ImagePrinterJob>(log); };
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 128;
}
} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cancelledDialogPrintsNothing();
    void printsTheCoverAtThePrintersResolution_data();
    void printsTheCoverAtThePrintersResolution();
    void failuresAreToldAndNothingIsQueued_data();
    void failuresAreToldAndNothingIsQueued();
    void printCommandFollowsTheDriverSetting_data();
    void printCommandFollowsTheDriverSetting();
    void installedOnTheWindowItems();
};

// Correction 0 and driver 2, the built-in one, are the baseline. Rows that need another value
// overwrite it.
void TestPrinting::init() {
    UserSettings::writeInteger(QStringLiteral("LogPx"), 0);
    UserSettings::writeInteger(QStringLiteral("Drv"), 2);
}

void TestPrinting::cancelledDialogPrintsNothing() {
    ScriptedDialogs dialogs;
    dialogs.cancelPrinter();
    const Page page = composeCoverPage(CoverDocument());
    QCOMPARE(printWithBuiltInDriver(dialogs, page, 96), PrintOutcome::Cancelled);
    QVERIFY(dialogs.allAnswered());
    // Cancelling ends the print after the single printer question, with no message.
    QCOMPARE(dialogs.asked.size(), 1);
}

void TestPrinting::printsTheCoverAtThePrintersResolution_data() {
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<int>("correction");
    QTest::addColumn<int>("frameLeft"); // where MainImg's frame prints: PrintScale(51)
    // The frame's left edge is 51 template pixels scaled by dpi/96 and truncated: 51 × 300 / 96 =
    // 159.375 gives 159, and 51 × 150 / 96 = 79.69 gives 79. The correction setting moves it by
    // one pixel in the second row.
    QTest::newRow("300 dpi") << 300 << 300 << 0 << 159;
    QTest::newRow("300 dpi, correction 3") << 300 << 300 << 3 << 160;
    // A taller vertical resolution leaves the horizontal position unchanged.
    QTest::newRow("300 x 600 dpi") << 300 << 600 << 0 << 159;
    QTest::newRow("150 dpi") << 150 << 150 << 0 << 79;
}

void TestPrinting::printsTheCoverAtThePrintersResolution() {
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(int, correction);
    QFETCH(int, frameLeft);
    UserSettings::writeInteger(QStringLiteral("LogPx"), correction);
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    auto log = std::make_shared<PrinterLog>();
    log->dpiX = dpiX;
    log->dpiY = dpiY;
    dialogs.answerPrinter(printerFor(log));
    PrintCommands commands(session);
    commands.KavrinTisk();
    QVERIFY(dialogs.allAnswered());
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
    QCOMPARE(log->title, QStringLiteral("Tisk obalu CD"));
    QCOMPARE(log->begun, 1);
    QCOMPARE(log->handedToQueue, 1);
    // The front page's frame: its left edge at PrintScale(51), the picture's at PrintScale(52).
    const int row = (76 + 200) * dpiX / 96;
    // One dark pixel with light pixels on both sides, so the frame is exactly one printer pixel
    // wide at the expected column.
    QVERIFY(!isDark(log->page.pixel(frameLeft - 1, row)));
    QVERIFY(isDark(log->page.pixel(frameLeft, row)));
    QVERIFY(!isDark(log->page.pixel(frameLeft + 1, row)));
}

void TestPrinting::failuresAreToldAndNothingIsQueued_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("failsWhileDrawing");
    QTest::newRow("printer cannot be opened") << false << false;
    QTest::newRow("printer fails while drawing") << true << true;
}

void TestPrinting::failuresAreToldAndNothingIsQueued() {
    QFETCH(bool, opens);
    QFETCH(bool, failsWhileDrawing);
    ScriptedDialogs dialogs;
    auto log = std::make_shared<PrinterLog>();
    log->opens = opens;
    log->failsWhileDrawing = failsWhileDrawing;
    dialogs.answerPrinter(printerFor(log));
    // Both failures, at open and at end, lead to the same outcome and the same single message, and
    // nothing reaches the queue.
    QCOMPARE(printWithBuiltInDriver(dialogs, composeCoverPage(CoverDocument()), 96), PrintOutcome::Failed);
    QCOMPARE(log->handedToQueue, 0);
    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Tisk se nezdařil. Tiskárna je vypnutá.")});
}

void TestPrinting::printCommandFollowsTheDriverSetting_data() {
    QTest::addColumn<QVariant>("driver"); // invalid: absent
    QTest::addColumn<bool>("printDialog");
    QTest::addColumn<bool>("told");
    // Only driver 2 brings up the print dialog, which is cancelled here. A driver value of 3 or no
    // value at all shows nothing, and no row produces a message.
    QTest::newRow("built-in driver") << QVariant(2) << true << false;
    QTest::newRow("no such driver") << QVariant(3) << false << false;
    QTest::newRow("absent") << QVariant() << false << false;
}

void TestPrinting::printCommandFollowsTheDriverSetting() {
    QFETCH(QVariant, driver);
    QFETCH(bool, printDialog);
    QFETCH(bool, told);
    if (driver.isValid()) {
        UserSettings::writeInteger(QStringLiteral("Drv"), driver.toInt());
    } else {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                        QStringLiteral("Velmora"));
        // The stored key is removed directly because the helpers shown can only write values, and
        // this row needs the setting to be absent.
        store.remove(QStringLiteral("Set/Drv"));
    }
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    if (printDialog)
        dialogs.cancelPrinter();
    PrintCommands(session).TiskClick();
    QVERIFY(dialogs.allAnswered());
    // Any dialog the script did not expect would appear here, which fails the rows that should
    // show nothing.
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join(QLatin1Char(' '))));
    QCOMPARE(!dialogs.messages().isEmpty(), told);
}

void TestPrinting::installedOnTheWindowItems() {
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    QObject window;
    // Parenting to the window makes the window own the action. install finds it by its object
    // name, so triggering it must open the print dialog that the script cancels.
    auto* menuItem = new QAction(&window);
    menuItem->setObjectName(QStringLiteral("Tisk2"));
    PrintCommands::install(window, session);
    dialogs.cancelPrinter();
    menuItem->trigger();
    QVERIFY(dialogs.allAnswered());
}

RAVELUND_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
