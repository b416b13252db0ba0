/*
 * Checks printing through a private CUPS scheduler whose cups-pdf queue writes each job as a PDF.
 * pdfinfo then checks the page count and paper, and pdftoppm renders the page at 600 dots per inch
 * in grey so printed elements can be measured in millimetres. initTestCase starts the scheduler
 * and adds the shared queue, skipping every test when no scheduler starts. Each test seeds a start
 * folder, makes it current, starts a CoverSession with scripted dialogs, and answers the printer
 * question with a PrinterJob on a queue. It prints, waits for the queue's PDF and measures it. The
 * disc test adds its own queue before printing.
 */
#include <QApplication>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "cdlabel/DiscLabelEditing.h"
#include "persist/UserSettings.h"
#include "print/ui/PrinterJob.h"
#include "shell/CoverSession.h"
#include "shell/PrintCommands.h"
#include "support/CupsTestQueue.h"
#include "support/PrintedPixels.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

// The print command on a real CUPS queue: a private scheduler whose cups-pdf queue writes the
// job as a PDF, which is then measured.
namespace {
// Returns an empty string when the program is not on the search path; the tests skip on that.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Waits up to 120 seconds and returns only standard output, decoded as UTF-8; standard error is
// not read.
QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The top-left corner of the front page's frame: the start of the first long dark row.
QPoint frameCorner(const QImage& image, int length) {
    // Scans rows top to bottom and each row left to right, counting consecutive pixels darker than
    // grey 128; a lighter pixel resets the count. At x = 2317 with length 2000 the run completes,
    // giving a corner x of 2317 − 2000 + 1 = 318.
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            if (run == length)
                return QPoint(x - length + 1, y);
        }
    }
    // No dark run of that length anywhere on the page.
    return QPoint(-1, -1);
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultCoverOnOnePageAtTrueSize();
    void discLabelOnOnePageAtTrueSize();

private:
    // One scheduler serves every slot; it is started once in initTestCase.
    CupsTestQueue cups;
    const QString queue = u"Ravelund_PDF"_s;
};

void TestCupsPrint::initTestCase() {
    // QSKIP in initTestCase skips every test of the class.
    if (!cups.start())
        QSKIP(qPrintable(u"no private CUPS scheduler: "_s + cups.failure()));
    QVERIFY2(cups.addPdfQueue(queue), qPrintable(cups.failure()));
}

void TestCupsPrint::defaultCoverOnOnePageAtTrueSize() {
    if (tool("pdfinfo").isEmpty() || tool("pdftoppm").isEmpty())
        QSKIP("poppler-utils are not installed to measure the printed page");

    // The program's own folder with the shipped files; the default project, whose spine gradient
    // ends in light grey so that the strips show on white paper from end to end.
    const QString start = QDir::current().filePath(QStringLiteral("start"));
    // The start folder lies under the directory current when the test starts; the folder is
    // created before it is seeded.
    QDir().mkpath(start);
    TestEnvironment::seedStartDirectory(start);
    QFile project(QDir(start).filePath(QStringLiteral("default.tbd")));
    QVERIFY(project.open(QIODevice::ReadOnly));
    QByteArray text = project.readAll();
    project.close();
    // The project is read whole, edited in memory and written back with Truncate, so the file
    // holds exactly the edited text.
    text.replace("LR-Grd-End=16777215", "LR-Grd-End=14737632");
    QVERIFY(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
    project.write(text);
    project.close();
    // Made current after seeding, so the session starts from this folder and the relative tisk.pgm
    // below is written and read here.
    QDir::setCurrent(start);

    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    session.startUp(QString());
    // Both settings are written after start-up and before the print command, which is where they
    // are read.
    UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    UserSettings::writeInteger(QStringLiteral("LogPx"), 0);
    int resolution = 0;
    // The lambda runs when the print command asks for a printer; it records the job's horizontal
    // resolution through the captured reference and hands the job over as a unique_ptr.
    dialogs.answerPrinter([&] {
        auto job = std::make_unique<PrinterJob>(queue);
        resolution = job->resolutionX();
        return job;
    });
    PrintCommands(session).TiskClick();
    // All scripted answers must have been used, and no message may have been shown; the failure
    // text lists any messages, one per line.
    QVERIFY(dialogs.allAnswered());
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
    // Still 0 if the printer question was never asked.
    QVERIFY(resolution > 0);

    // cups-pdf writes the job's PDF when the queue has run it.
    const QStringList pdfs = cups.waitForPdfs(queue, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();
    const QString info = output(tool("pdfinfo"), {pdf});
    // The pattern requires exactly "1" followed by a newline, so a count of 12 fails.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    // With -singlefile, pdftoppm writes tisk.pgm without a page-number suffix; -gray gives one
    // grey value per pixel.
    QProcess::execute(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), pdf, QStringLiteral("tisk")});
    // Raises Qt's image allocation limit to 512 megabytes for the full-page rendering.
    QImageReader::setAllocationLimit(512);
    const QImage page(QStringLiteral("tisk.pgm"));
    QVERIFY(!page.isNull());
    // The surface's top-left corner lies at the printable area's: find it by the front frame,
    // whose top-left corner is the design pixel (51, 75), 318 and 468 at 600 dots per inch.
    const QPoint corner = frameCorner(page, 2000);
    QVERIFY(corner.x() >= 0);
    // Integer truncation: 51 × 6.25 = 318.75 gives 318, and 75 × 6.25 = 468.75 gives 468.
    const QPoint origin = corner - QPoint(318, 468);
    qInfo("printable area at %d, %d (600 dpi)", origin.x(), origin.y());
    struct Measure {
        const char* what;
        QPoint inside;
        bool horizontal;
        double millimetres;
    };
    // Each entry gives a design point at 96 per inch inside the element, the measuring direction
    // and the expected length in millimetres.
    const Measure measures[] = {
        {"front picture width", {60, 350}, true, 121.4}, {"front picture height", {60, 350}, false, 120.7},
        {"back picture width", {585, 870}, true, 137.1}, {"back picture height", {585, 870}, false, 117.7},
        {"left strip width", {64, 620}, true, 6.4},      {"left strip height", {53, 620}, false, 117.7},
        {"right strip width", {610, 620}, true, 6.4},    {"right strip height", {599, 620}, false, 117.7},
    };
    for (const Measure& m : measures) {
        // The front picture's (60, 350) becomes 375 and 2187 dots past the origin (210000 / 96
        // truncates 2187.5). The run is counted in 600-dpi dots, so 121.4 mm is about 2867 dots.
        const double mm = runThrough(page, origin.x() + m.inside.x() * 600 / 96,
                                     origin.y() + m.inside.y() * 600 / 96, m.horizontal) *
                          25.4 / 600;
        qInfo("%s: %.2f mm", m.what, mm);
        // The 0.2 mm tolerance is about 4.7 dots at 600 dpi.
        QVERIFY2(std::abs(mm - m.millimetres) <= 0.2,
                 qPrintable(QStringLiteral("%1: %2 mm").arg(QLatin1String(m.what)).arg(mm)));
    }
}

void TestCupsPrint::discLabelOnOnePageAtTrueSize() {
    if (tool("pdfinfo").isEmpty() || tool("pdftoppm").isEmpty())
        QSKIP("poppler-utils are not installed to measure the printed page");
    // A queue of its own, so that its output folder holds this job alone.
    const QString discQueue = u"Ravelund_CD"_s;
    // Added here rather than in initTestCase; a failure ends this test only.
    QVERIFY2(cups.addPdfQueue(discQueue), qPrintable(cups.failure()));

    const QString start = QDir::current().filePath(QStringLiteral("start-cd"));
    QDir().mkpath(start);
    TestEnvironment::seedStartDirectory(start);
    QDir::setCurrent(start);
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    session.startUp(QString());
    // The measurement needs the default disc picture; without it little would print.
    QVERIFY(!session.document().disc.IMG1.picture.isNull());
    UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    UserSettings::writeInteger(QStringLiteral("LogPx"), 0);
    // Unlike the cover test, the job's resolution is not recorded here.
    dialogs.answerPrinter([&] { return std::make_unique<PrinterJob>(discQueue); });
    // The label is printed directly from the session's document, not through PrintCommands.
    QVERIFY(DiscLabelEditing::print(dialogs, session.document().disc));
    QVERIFY(dialogs.allAnswered());
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));

    const QStringList pdfs = cups.waitForPdfs(discQueue, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString info = output(tool("pdfinfo"), {pdfs.first()});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QProcess::execute(tool("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                       QStringLiteral("-singlefile"), pdfs.first(), QStringLiteral("disk")});
    QImageReader::setAllocationLimit(512);
    const QImage page(QStringLiteral("disk.pgm"));
    QVERIFY(!page.isNull());
    // All that prints is the disc; down, it is the 118 mm of the label paper.
    QRect disc;
    // Every pixel is tested, and the 1×1 rectangles are united into the bounding box of all
    // printed pixels. Uniting with the initial null rectangle yields the first pixel itself.
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (isPrinted(page, x, y))
                disc |= QRect(x, y, 1, 1);
        }
    }
    // An empty page leaves a null rectangle of height 0, so down is 0 and the check fails. 118 mm
    // is about 2787 dots.
    const double down = disc.height() * 25.4 / 600;
    const double across = disc.width() * 25.4 / 600;
    qInfo("disc %.2f mm down, %.2f mm across", down, across);
    QVERIFY2(std::abs(down - 118.0) <= 0.2, qPrintable(QStringLiteral("%1 mm").arg(down)));
    // 448 design pixels at 96 per inch are about 118.53 mm.
    QVERIFY2(std::abs(across - 448 * 25.4 / 96) <= 0.2, qPrintable(QStringLiteral("%1 mm").arg(across)));
}

RAVELUND_TEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
