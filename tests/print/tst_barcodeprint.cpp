// The barcode on paper: the cover page as the built-in driver composes it, exported as PDF and
// PNG at a printer's resolution, must read back as the element's number.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "print/CoverPage.h"
#include "print/PageExport.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {
// A common office printer's resolution; the bars are about four dots wide.
constexpr int kDpi = 300;

QString run(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return program + u" is missing (scripts/deps.sh installs it)"_s;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000))
        return program + u" did not finish"_s;
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

// zbarimg's reading of a picture file, "UPC-A:<digits>" per symbol found.
QString decodeFile(const QString& path) {
    return run(u"zbarimg"_s, {u"--quiet"_s, u"-Supca.enable"_s, path});
}

// The region around the barcode, in device pixels, with some paper around it.
QRect barcodeRegion(const PageMapping& mapping, const ElementRect& rect) {
    const QRect device = mapping.toDevice(Edges::of(rect)).toRect();
    return device.adjusted(-60, -60, 60, 60);
}

// Saves the region of a page picture as a picture of its own; an empty string when it worked.
QString crop(const QString& path, const QRect& region, const QString& out) {
    QImageReader reader(path);
    // A whole page at a printer's resolution is larger than Qt reads by default.
    reader.setAllocationLimit(0);
    reader.setClipRect(region);
    const QImage part = reader.read();
    if (part.isNull())
        return reader.errorString();
    return part.save(out) ? QString() : u"cannot write "_s + out;
}

CoverDocument coverWithBarcode(const QString& number, const ElementRect& rect) {
    CoverDocument document;
    document.CK.visible = true;
    document.CK.number = number;
    document.CK.rect = rect;
    // Nothing else near the barcode on the back page.
    document.BckImg.visible = document.IM2.visible = false;
    document.BTht.visible = document.BTno.visible = false;
    return document;
}
} // namespace

Q_DECLARE_METATYPE(ElementRect)

class BarcodePrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportedBarcodeReads_data();
    void exportedBarcodeReads();
    void hiddenBarcodeDoesNotPrint();

private:
    TestEnvironment m_environment;
};

void BarcodePrintTest::exportedBarcodeReads_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<ElementRect>("rect");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("default, own size")
        << "02394243051" << ElementRect{440, 624, 137, 68} << "UPC-A:023942430513";
    QTest::newRow("stretched by hand")
        << "01234567890" << ElementRect{300, 700, 260, 110} << "UPC-A:012345678905";
    QTest::newRow("wrong check digit")
        << "123456789010" << ElementRect{440, 624, 137, 68} << "UPC-A:123456789012";
}

void BarcodePrintTest::exportedBarcodeReads() {
    QFETCH(QString, number);
    QFETCH(ElementRect, rect);
    QFETCH(QString, decoded);
    const Page page = composeCoverPage(coverWithBarcode(number, rect));
    const PageMapping mapping = PageMapping::printScale(kDpi, kDpi, 0, 96.0);
    const QRect region = barcodeRegion(mapping, rect);
    const QDir dir(m_environment.makeFolder(u"export"_s));
    QString error;

    const QString png = dir.filePath(u"cover.png"_s);
    QVERIFY2(writePagePng(page, mapping, kDpi, png, &error), qPrintable(error));
    const QString pngPart = dir.filePath(u"png-part.png"_s);
    QCOMPARE(crop(png, region, pngPart), QString());
    QCOMPARE(decodeFile(pngPart), decoded);

    // The PDF keeps the bars as vectors; rasterised at the printer's resolution they read alike.
    const QString pdf = dir.filePath(u"cover.pdf"_s);
    QVERIFY2(writePagePdf(page, mapping, kDpi, pdf, &error), qPrintable(error));
    run(u"pdftoppm"_s,
        {u"-r"_s, QString::number(kDpi), u"-png"_s, u"-singlefile"_s, u"-x"_s, QString::number(region.x()),
         u"-y"_s, QString::number(region.y()), u"-W"_s, QString::number(region.width()), u"-H"_s,
         QString::number(region.height()), pdf, dir.filePath(u"pdf-part"_s)});
    QCOMPARE(decodeFile(dir.filePath(u"pdf-part.png"_s)), decoded);
}

void BarcodePrintTest::hiddenBarcodeDoesNotPrint() {
    CoverDocument document = coverWithBarcode(u"02394243051"_s, ElementRect{440, 624, 137, 68});
    document.CK.visible = false;
    const Page page = composeCoverPage(document);
    for (const PageStep& step : page.steps)
        QVERIFY(step.element != u"CK"_s);
    const PageMapping mapping = PageMapping::printScale(kDpi, kDpi, 0, 96.0);
    const QString png = QDir(m_environment.root()).filePath(u"hidden.png"_s);
    QString error;
    QVERIFY2(writePagePng(page, mapping, kDpi, png, &error), qPrintable(error));
    const QString part = QDir(m_environment.root()).filePath(u"hidden-part.png"_s);
    QCOMPARE(crop(png, barcodeRegion(mapping, document.CK.rect), part), QString());
    QCOMPARE(decodeFile(part), QString());
}

QTEST_MAIN(BarcodePrintTest)
#include "tst_barcodeprint.moc"
