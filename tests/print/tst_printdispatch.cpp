/*
 * Checks that the print, preview and template commands and the disc label's print follow the
 * stored driver number. Each case first writes or removes that number with setDriver. It then
 * builds a CoverSession over ScriptedDialogs and triggers a command. Finally it reads three
 * things: the dialogs' messages, the RecordedDisplay's captions and pages, and the PrinterLog that
 * an ImagePrinterJob fills. The job is created inside the printer answer's lambda, so the test
 * holds the log through a shared_ptr and can read it after the job is gone.
 */
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QtTest>
#include <memory>

#include "cdlabel/DiscLabelEditing.h"
#include "persist/UserSettings.h"
#include "print/SpineRecordings.h"
#include "print/TemplateDisplay.h"
#include "shell/CoverSession.h"
#include "shell/PrintCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

// The print, preview and template commands and the disc label's print button, under each driver.
namespace {
// What the fake printer saw, kept by the test. handedToQueue counts calls to end(), so a printed
// case expects exactly 1. An empty paper means usePaper was never called, which the tests read as
// "the printer's own paper".
struct PrinterLog {
    QString title;
    std::optional<QPageSize> paper;
    QImage page;
    int handedToQueue = 0;
};

// A 96 dpi printer whose page is an image of the paper.
class ImagePrinterJob : public PrintJob {
public:
    explicit ImagePrinterJob(std::shared_ptr<PrinterLog> log) : m_log(std::move(log)) {}
    int resolutionX() const override { return 96; }
    int resolutionY() const override { return 96; }
    void usePaper(const QPageSize& size) override { m_log->paper = size; }
    QPainter* begin(const QString& title) override {
        m_log->title = title;
        // With paper set, the page is the paper at 96 dpi; for example, B5 (182 by 257 mm) gives
        // about 688 by 971 pixels. Without paper, the page is a fixed 794 by 1123.
        m_log->page =
            QImage(m_log->paper ? m_log->paper->sizePixels(96) : QSize(794, 1123), QImage::Format_RGB32);
        // The white fill is what lets the disc label test read untouched paper as white.
        m_log->page.fill(Qt::white);
        // The painter draws straight into the log's image, so the test sees the printed page
        // without any copy step.
        m_painter.begin(&m_log->page);
        return &m_painter;
    }
    bool end() override {
        m_painter.end();
        // A call to end is counted as one page handed on, and it always succeeds.
        ++m_log->handedToQueue;
        return true;
    }
    // An empty error text, since end never fails.
    QString errorString() const override { return {}; }

private:
    std::shared_ptr<PrinterLog> m_log;
    QPainter m_painter;
};

// Each call is recorded as one string. Templates use their window caption; previews use the enum's
// number, so the first and second templates give "preview 0" and "preview 1". pages keeps every
// page for the title-text check.
class RecordedDisplay : public TemplateDisplay {
public:
    void showTemplate(ReportTemplate which, const Page& page) override {
        shown << u"template "_s + templateWindowCaption(which);
        pages.push_back(page);
    }
    void showPreview(ReportTemplate which, const Page& page) override {
        shown << u"preview "_s + QString::number(int(which));
        pages.push_back(page);
    }
    QStringList shown;
    std::vector<Page> pages;
};

// A valid variant writes the integer. An invalid one deletes Set/Drv from the native user store
// directly, so the "absent" rows run with no stored value at all.
void setDriver(const QVariant& driver) {
    if (driver.isValid()) {
        UserSettings::writeInteger(u"Drv"_s, driver.toInt());
        return;
    }
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, u"Kavrin"_s, u"Velmora"_s);
    store.remove(u"Set/Drv"_s);
}

const QString kFirstPreview = u"preview 0"_s;
const QString kSecondPreview = u"preview 1"_s;
} // namespace

class TestPrintDispatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void commandsFollowTheDriver_data();
    void commandsFollowTheDriver();
    void recordingsAreGoneAfterTheCommand();
    void aUsersRecordingFileStopsTheCommand();
    void secondEngineWithoutDefaultPictureDoesNotPrint();
    void discLabelFollowsTheDriver_data();
    void discLabelFollowsTheDriver();
    void installedOnTheWindowItems();
};

void TestPrintDispatch::initTestCase() {
    // The program's folder, with the default picture the second engine's template reads.
    TestEnvironment::seedStartDirectory(QDir::currentPath());
}

// Runs before every test function and every data row, so no case inherits another's LogPx value.
void TestPrintDispatch::init() {
    UserSettings::writeInteger(u"LogPx"_s, 0);
}

// Rows that expect no print leave jobTitle empty. Driver numbers 3, -1 and 7 are outside the known
// ones; those rows expect no dialog, no display and no message.
void TestPrintDispatch::commandsFollowTheDriver_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariant>("driver");  // invalid: absent
    QTest::addColumn<QString>("jobTitle"); // empty: no print dialog
    QTest::addColumn<QSizeF>("paper");     // millimetres; empty: the printer's own
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("messages");
    // Sizes are in millimetres. The default QSizeF is empty, which selects the "printer's own
    // paper" branch below.
    const QSizeF b5(182, 257), a4(210, 297), none;
    const QStringList nothing;
    QTest::newRow("print, first engine")
        << u"Tisk"_s << QVariant(0) << u"Obal pro CD"_s << b5 << nothing << nothing;
    QTest::newRow("print, second engine")
        << u"Tisk"_s << QVariant(1) << u"Obal na CD"_s << a4 << nothing << nothing;
    QTest::newRow("print, built-in driver")
        << u"Tisk"_s << QVariant(2) << u"Tisk obalu CD"_s << none << nothing << nothing;
    QTest::newRow("print, no such driver")
        << u"Tisk"_s << QVariant(3) << QString() << none << nothing << nothing;
    QTest::newRow("print, absent") << u"Tisk"_s << QVariant() << QString() << none << nothing << nothing;
    QTest::newRow("preview, first engine")
        << u"View"_s << QVariant(0) << QString() << none << QStringList{kFirstPreview} << nothing;
    QTest::newRow("preview, second engine")
        << u"View"_s << QVariant(1) << QString() << none << QStringList{kSecondPreview} << nothing;
    QTest::newRow("preview, built-in driver shows the first engine's")
        << u"View"_s << QVariant(2) << QString() << none << QStringList{kFirstPreview} << nothing;
    QTest::newRow("preview, no such driver")
        << u"View"_s << QVariant(-1) << QString() << none << nothing << nothing;
    QTest::newRow("template, first engine") << u"Predloha"_s << QVariant(0) << QString() << none
                                            << QStringList{u"template Předloha HyperReport"_s} << nothing;
    QTest::newRow("template, second engine") << u"Predloha"_s << QVariant(1) << QString() << none
                                             << QStringList{u"template Předloha QuickReport"_s} << nothing;
    QTest::newRow("template, built-in driver")
        << u"Predloha"_s << QVariant(2) << QString() << none << nothing
        << QStringList{u"Tiskový ovladač KAVRIN nepotřebuje ke své funkčnosi předlohu."_s};
    QTest::newRow("template, no such driver")
        << u"Predloha"_s << QVariant(7) << QString() << none << nothing << nothing;
}

void TestPrintDispatch::commandsFollowTheDriver() {
    QFETCH(QString, command);
    QFETCH(QVariant, driver);
    QFETCH(QString, jobTitle);
    QFETCH(QSizeF, paper);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, messages);
    setDriver(driver);
    ScriptedDialogs dialogs;
    // The session takes the dialogs, so every message or printer request from the command is
    // recorded by the same ScriptedDialogs.
    CoverSession session(dialogs);
    RecordedDisplay display;
    QObject window;
    auto* item = new QAction(&window);
    // Only the object name ties the action to a command, and it must exist before install looks at
    // the window's children.
    item->setObjectName(command);
    PrintCommands::install(window, session)->setTemplateDisplay(&display);
    auto log = std::make_shared<PrinterLog>();
    // The printer answer is queued only when a print is expected.
    if (!jobTitle.isEmpty())
        dialogs.answerPrinter([log] { return std::make_unique<ImagePrinterJob>(log); });
    item->trigger();
    // Every queued answer must have been used; a print row whose command never asked for a printer
    // fails here.
    QVERIFY(dialogs.allAnswered());
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join(u' ')));
    QCOMPARE(dialogs.messages(), messages);
    QCOMPARE(display.shown, shown);
    QCOMPARE(log->title, jobTitle);
    // Exactly one page is handed on when a job title is expected, and none otherwise.
    QCOMPARE(log->handedToQueue, jobTitle.isEmpty() ? 0 : 1);
    if (!paper.isEmpty()) {
        QVERIFY(log->paper);
        QCOMPARE(log->paper->size(QPageSize::Millimeter), paper);
        // The report engines show their progress window while the page goes.
        QCOMPARE(dialogs.progress, (QStringList{jobTitle + u" 0/1"_s, jobTitle + u" 1/1"_s}));
    } else {
        QVERIFY(!log->paper);
    }
    // What is shown is the filled template: the cover's title text is on it.
    for (const Page& page : display.pages) {
        QVERIFY(std::any_of(page.steps.begin(), page.steps.end(), [](const PageStep& step) {
            const auto* line = std::get_if<PageSteps::TextLine>(&step.kind);
            return line && step.element == u"MTht"_s && line->text == u"MTht"_s;
        }));
    }
}

// Driver 0 with the printer dialog cancelled: the command still leaves no message and neither
// spine recording file behind.
void TestPrintDispatch::recordingsAreGoneAfterTheCommand() {
    setDriver(0);
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    PrintCommands commands(session);
    dialogs.cancelPrinter();
    commands.TiskClick();
    QVERIFY(dialogs.messages().isEmpty());
    QVERIFY(!QFile::exists(kLeftSpineRecording));
    QVERIFY(!QFile::exists(kRightSpineRecording));
    // The spine titles came from the recordings.
    QCOMPARE(commands.firstEngineCover().component(u"CDL"_s).picture.kind(), PictureKind::EnhancedMetafile);
    QCOMPARE(commands.firstEngineCover().component(u"CDR"_s).picture.kind(), PictureKind::EnhancedMetafile);
}

// A file already at the left recording's path stops both commands. The test writes it, then checks
// that it is unchanged, and removes it itself so later tests do not start with it.
void TestPrintDispatch::aUsersRecordingFileStopsTheCommand() {
    setDriver(0);
    QFile users(kLeftSpineRecording);
    QVERIFY(users.open(QIODevice::WriteOnly));
    users.write("mine");
    users.close();
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    RecordedDisplay display;
    PrintCommands commands(session);
    commands.setTemplateDisplay(&display);
    commands.TiskClick();
    commands.ViewClick();
    // Told twice, no print dialog, no preview; the user's file as it was, no recording left.
    QCOMPARE(dialogs.messages().size(), 2);
    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(display.shown.isEmpty());
    QVERIFY(users.open(QIODevice::ReadOnly));
    QCOMPARE(users.readAll(), QByteArray("mine"));
    users.close();
    QVERIFY(users.remove());
    // The right recording is never created when the left one is refused.
    QVERIFY(!QFile::exists(kRightSpineRecording));
}

void TestPrintDispatch::secondEngineWithoutDefaultPictureDoesNotPrint() {
    // A folder without the default picture, and the barcode hidden: the fill stops, so neither
    // the print dialog nor the preview comes.
    setDriver(1);
    const QString home = QDir::currentPath();
    // A subfolder of the seeded start directory, which therefore lacks the default picture.
    QDir().mkpath(u"bez-obrazku"_s);
    QVERIFY(QDir::setCurrent(u"bez-obrazku"_s));
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    RecordedDisplay display;
    PrintCommands commands(session);
    commands.setTemplateDisplay(&display);
    commands.TiskClick();
    commands.ViewClick();
    QVERIFY(QDir::setCurrent(home));
    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(display.shown.isEmpty());
    const QStringList messages = dialogs.messages();
    // Two messages per command. The first of each pair is the rename message, which is why index 2
    // equals index 0.
    QCOMPARE(messages.size(), 4);
    QCOMPARE(messages.at(0), u"Nelze přejmenovat obrázek Default.imd na Default.bmp !"_s);
    QCOMPARE(messages.at(2), messages.at(0));
}

// Drivers 0 and 1 both print the first engine's template on B5. Driver 2 prints the label's own
// page without setting paper. Driver 4 prints nothing, and print returns false.
void TestPrintDispatch::discLabelFollowsTheDriver_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<QString>("jobTitle"); // empty: nothing printed
    QTest::addColumn<QSizeF>("paper");
    QTest::newRow("first engine") << 0 << u"Potisk na CD"_s << QSizeF(182, 257);
    QTest::newRow("second engine: the first's template") << 1 << u"Potisk na CD"_s << QSizeF(182, 257);
    QTest::newRow("built-in driver: the label's own page") << 2 << u"Tisk nálepky CD"_s << QSizeF();
    QTest::newRow("no such driver") << 4 << QString() << QSizeF();
}

void TestPrintDispatch::discLabelFollowsTheDriver() {
    QFETCH(int, driver);
    QFETCH(QString, jobTitle);
    QFETCH(QSizeF, paper);
    setDriver(driver);
    ScriptedDialogs dialogs;
    // Starts from a default document's disc. An 8 by 8 black IMG1 gives the pixel checks something
    // dark to find.
    DiscLabel label = CoverDocument().disc;
    label.texts[0].text = u"Nálepka"_s;
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    label.IMG1.picture = Picture::fromImage(black);
    auto log = std::make_shared<PrinterLog>();
    if (!jobTitle.isEmpty())
        dialogs.answerPrinter([log] { return std::make_unique<ImagePrinterJob>(log); });
    // print's result must match whether a job was expected.
    QCOMPARE(DiscLabelEditing::print(dialogs, label), !jobTitle.isEmpty());
    QVERIFY(dialogs.allAnswered());
    QVERIFY(dialogs.messages().isEmpty());
    QCOMPARE(log->title, jobTitle);
    QCOMPARE(log->handedToQueue, jobTitle.isEmpty() ? 0 : 1);
    if (!paper.isEmpty()) {
        QCOMPARE(log->paper->size(QPageSize::Millimeter), paper);
        // The template's masks: white paper left of the label, the picture inside it, moved by
        // the template 2 pixels left and up of the window's (161, 89).
        QCOMPARE(log->page.pixelColor(100, 300), QColor(Qt::white));
        QVERIFY(qGray(log->page.pixel(300, 300)) < 64);
        // The picture starts at 161 - 2 = 159, so column 160 is its first pixel inside, while
        // column 100 is plain paper.
        QVERIFY(qGray(log->page.pixel(160, 300)) < 64);
    }
}

void TestPrintDispatch::installedOnTheWindowItems() {
    // With the built-in driver, the two print items get the two queued cancels. Both preview items
    // show the first engine's preview, and the template item gives the single message.
    setDriver(2);
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    QObject window;
    RecordedDisplay display;
    for (const char* name : {"Tisk", "Tisk2", "View", "Nhled4", "Predloha"}) {
        auto* action = new QAction(&window);
        action->setObjectName(QString::fromLatin1(name));
    }
    PrintCommands::install(window, session)->setTemplateDisplay(&display);
    dialogs.cancelPrinter();
    dialogs.cancelPrinter();
    for (QAction* action : window.findChildren<QAction*>())
        action->trigger();
    QVERIFY(dialogs.allAnswered());
    QCOMPARE(display.shown, (QStringList{kFirstPreview, kFirstPreview}));
    QCOMPARE(dialogs.messages().size(), 1);
}

RAVELUND_TEST_MAIN(TestPrintDispatch)
#include "tst_printdispatch.moc"
