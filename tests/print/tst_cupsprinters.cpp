// The printer information as a private CUPS scheduler with two cups-pdf queues gives it, and the
// test queue itself: a page printed to it arrives as a one-page PDF.

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "print/CupsPrinterInformation.h"
#include "print/SupportMail.h"
#include "support/CupsTestQueue.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

class TestCupsPrinters : public QObject {
    Q_OBJECT

private slots:
    // Two queues, with the second made the default, so the default differs from the first listed.
    void initTestCase();
    void twoQueues();
    void userChoiceAndStoppedQueue();
    void pageReachesThePdfQueue();

private:
    CupsTestQueue cups;
};

void TestCupsPrinters::initTestCase() {
    if (!cups.start())
        QSKIP(qPrintable(u"no private CUPS scheduler: "_s + cups.failure()));
    QVERIFY2(cups.addPdfQueue(u"Ravelund_A"_s), qPrintable(cups.failure()));
    QVERIFY2(cups.addPdfQueue(u"Ravelund_B"_s), qPrintable(cups.failure()));
    QVERIFY2(cups.setDefaultQueue(u"Ravelund_B"_s), qPrintable(cups.failure()));
}

void TestCupsPrinters::twoQueues() {
    // read() returns a snapshot; later queue changes need a new read.
    CupsPrinterInformation source;
    const PrinterInformation printers = source.read();
    // The queue list is compared in order: A, then B.
    QCOMPARE(printers.printers, (QStringList{u"Ravelund_A"_s, u"Ravelund_B"_s}));
    QCOMPARE(printers.defaultPrinter, u"Ravelund_B"_s);
    QVERIFY(!printers.ntPlatform);
    QVERIFY(printers.deviceSettingsRead);
    // The cups-pdf driver: 300 dpi, colour, one-sided, no collation choice.
    PrinterDeviceSettings expected;
    expected.printQuality = 300;
    expected.yResolution = 300;
    expected.color = 2;
    expected.duplex = 1;
    QCOMPARE(printers.device, expected);
    QCOMPARE(printers.status, 0u);
    // Matches printQuality, as read from the same driver.
    QCOMPARE(source.defaultPrinterResolution(), 300);

    // Exact substrings, newlines included, so a changed key, order or separator fails.
    const QString body = SupportMail::forPrinters(printers, SupportMail::kDefaultAddress).body;
    QVERIFY(body.contains(u"\nList:\nRavelund_A\nRavelund_B\n\nDefPrnter=Ravelund_B\n"_s));
    QVERIFY(body.contains(u"\nPrintQuality=300\nColor=2\nDuplex=1\nYResloution=300\n"_s));
    QVERIFY(body.endsWith(u"\nStatus= -idle"_s));
}

void TestCupsPrinters::userChoiceAndStoppedQueue() {
    // The user's saved choice stands before the printer's default; a stopped queue is paused.
    QVERIFY2(cups.run(u"lpoptions"_s, {u"-p"_s, u"Ravelund_B"_s, u"-o"_s, u"sides=two-sided-long-edge"_s}),
             qPrintable(cups.failure()));
    QVERIFY2(cups.run(u"cupsdisable"_s, {u"Ravelund_B"_s}), qPrintable(cups.failure()));
    const PrinterInformation printers = CupsPrinterInformation().read();
    QVERIFY2(cups.run(u"cupsenable"_s, {u"Ravelund_B"_s}), qPrintable(cups.failure()));
    QVERIFY2(cups.run(u"lpoptions"_s, {u"-p"_s, u"Ravelund_B"_s, u"-r"_s, u"sides"_s}),
             qPrintable(cups.failure()));
    // 2 for the saved two-sided choice, where twoQueues saw the driver's 1.
    QCOMPARE(printers.device.duplex, qint16(2));
    QCOMPARE(PrinterStatus::text(printers.status), u"-paused"_s);
}

void TestCupsPrinters::pageReachesThePdfQueue() {
    // NativeFormat confirms the output goes to the named queue rather than to a PDF file written
    // by Qt.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(u"Ravelund_A"_s);
    QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
    printer.setDocName(u"Zkusebni strana"_s);
    printer.setPageSize(QPageSize(QPageSize::A4));
    {
        QPainter painter;
        QVERIFY(painter.begin(&printer));
        painter.drawText(QPointF(200, 200), u"Ravelund"_s);
        painter.drawRect(QRectF(100, 100, 1000, 500));
    }
    const QStringList pdfs = cups.waitForPdfs(u"Ravelund_A"_s, 1);
    QVERIFY2(pdfs.size() == 1, qPrintable(cups.failure()));
    QFile pdf(pdfs.first());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The queue's output must begin with the PDF header bytes.
    QVERIFY(pdf.read(5) == "%PDF-");

    const QString pdfinfo = QStandardPaths::findExecutable(u"pdfinfo"_s);
    // The skip comes after the header check, so the queue is still tested without poppler.
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed to count the pages");
    QProcess info;
    info.start(pdfinfo, {pdfs.first()});
    QVERIFY(info.waitForFinished(30000));
    const QString report = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(report.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(report));
    // A4 is 595.28 x 841.89 points.
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(report);
    QVERIFY2(size.hasMatch(), qPrintable(report));
    // Both sides must be within 1 point of A4.
    QVERIFY(qAbs(size.captured(1).toDouble() - 595.28) < 1.0);
    QVERIFY(qAbs(size.captured(2).toDouble() - 841.89) < 1.0);
    // B's output folder stays empty: the job went only to the named queue, not to the default.
    QCOMPARE(QDir(cups.outputFolder(u"Ravelund_B"_s)).entryList(QDir::Files), QStringList());
}

RAVELUND_TEST_MAIN(TestCupsPrinters)
#include "tst_cupsprinters.moc"
