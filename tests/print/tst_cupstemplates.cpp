/*
 * Prints each report template through a cups-pdf queue on a private CUPS scheduler and checks that
 * the PDF has one page of the paper its row expects. initTestCase skips the whole class without
 * pdfinfo or a scheduler, then adds the queue and makes a seeded start folder current. Each data
 * row writes the "Drv" setting, starts a CoverSession and answers the printer question with a
 * PrinterJob on the shared queue. It then prints either the cover or the disc label. Because every
 * row prints to the same queue, a running count tells how many PDFs to wait for, and the last one
 * returned is measured.
 */
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "cdlabel/DiscLabelEditing.h"
#include "persist/UserSettings.h"
#include "print/ui/PrinterJob.h"
#include "shell/CoverSession.h"
#include "shell/PrintCommands.h"
#include "support/CupsTestQueue.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

// The report templates printed on a real CUPS queue: a private scheduler whose cups-pdf queue
// writes each job as a PDF, whose pages are then counted and measured.
namespace {
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Waits up to 120 seconds; only standard output is returned.
QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page size pdfinfo tells, in points.
QSizeF pageSize(const QString& info) {
    const QRegularExpressionMatch m =
        QRegularExpression(u"Page size: +([0-9.]+) x ([0-9.]+) pts"_s).match(info);
    // Without a match this returns an invalid QSizeF of −1 × −1, which then fails the size check.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
} // namespace

class TestCupsTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsEachTemplateOnOnePageOfItsPaper_data();
    void printsEachTemplateOnOnePageOfItsPaper();

private:
    CupsTestQueue cups;
    const QString queue = u"Ravelund_PDF"_s;
    // Counts jobs sent so far across rows, which run in order; row n waits for n PDFs.
    int printed = 0;
};

void TestCupsTemplates::initTestCase() {
    if (tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils are not installed to measure the printed page");
    if (!cups.start())
        QSKIP(qPrintable(u"no private CUPS scheduler: "_s + cups.failure()));
    QVERIFY2(cups.addPdfQueue(queue), qPrintable(cups.failure()));
    // The program's own folder with the shipped files: the default project and picture.
    const QString start = QDir::current().filePath(u"start"_s);
    QDir().mkpath(start);
    TestEnvironment::seedStartDirectory(start);
    QDir::setCurrent(start);
}

void TestCupsTemplates::printsEachTemplateOnOnePageOfItsPaper_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("discLabel");
    QTest::addColumn<QSizeF>("millimetres");
    // The third row sends the disc label with "Drv" 1 and expects B5 paper.
    QTest::newRow("first engine's cover, B5") << 0 << false << QSizeF(182, 257);
    QTest::newRow("second engine's cover, A4") << 1 << false << QSizeF(210, 297);
    QTest::newRow("disc label through the first engine's template, B5") << 1 << true << QSizeF(182, 257);
}

void TestCupsTemplates::printsEachTemplateOnOnePageOfItsPaper() {
    QFETCH(int, driver);
    QFETCH(bool, discLabel);
    QFETCH(QSizeF, millimetres);
    // Written before the session starts and prints, so the print reads this row's value.
    UserSettings::writeInteger(u"Drv"_s, driver);
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    session.startUp(QString());
    // Captures this only to reach the queue name.
    dialogs.answerPrinter([this] { return std::make_unique<PrinterJob>(queue); });
    PrintCommands commands(session);
    if (discLabel)
        QVERIFY(DiscLabelEditing::print(dialogs, session.document().disc));
    else
        commands.TiskClick();
    QVERIFY(dialogs.allAnswered());
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'\n')));

    // Counted before waiting, so the wait includes this row's job.
    ++printed;
    const QStringList pdfs = cups.waitForPdfs(queue, printed);
    QCOMPARE(pdfs.size(), printed);
    // The check reads the last entry of the returned list.
    const QString info = output(tool("pdfinfo"), {pdfs.last()});
    QVERIFY2(info.contains(QRegularExpression(u"Pages: +1\n"_s)), qPrintable(info));
    const QSizeF points = pageSize(info);
    // Queues describe their papers in whole points, rounded their own way: within 1 mm.
    const QSizeF expected = millimetres * 72 / 25.4;
    QVERIFY2(std::abs(points.width() - expected.width()) < 3 &&
                 std::abs(points.height() - expected.height()) < 3,
             qPrintable(info));
}

RAVELUND_TEST_MAIN(TestCupsTemplates)
#include "tst_cupstemplates.moc"
