/*
 * Tests the UPC-A barcode: the twelve digits made from a typed number, the symbol's pixel size at
 * screen and printer resolution, and whether drawn symbols read back through the external zbarimg
 * tool. Each symbol is drawn with drawBarcodeSymbol into a white image with a margin, saved as PNG
 * in a temporary directory and decoded. The last case paints the whole cover through paintCover at
 * printer scale, cropped to the barcode's rectangle. When decode cannot run zbarimg it returns a
 * message instead, so the comparison fails and shows that message.
 */
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "cover/BarcodeSymbol.h"
#include "cover/CoverPainter.h"
#include "support/TestEnvironment.h"

namespace {
constexpr double kPrinterDpi = 600.0;

// What zbarimg reads in the image: "UPC-A:<12 digits>" lines, empty when it finds nothing.
QString decode(const QImage& image) {
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        return QStringLiteral("zbarimg is missing (scripts/deps.sh installs zbar-tools)");
    // The directory and the PNG in it are removed when dir goes out of scope, which is only after
    // zbarimg has finished or timed out.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    if (!image.save(path))
        return QStringLiteral("cannot write %1").arg(path);
    QProcess zbar;
    // UPC-A is read as itself rather than as an EAN-13 with a leading zero.
    zbar.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"), path});
    // After 30 s a message is returned, so a stuck zbarimg fails the comparison instead of
    // blocking the test run.
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("zbarimg did not finish");
    // trimmed drops the trailing newline, so one found symbol compares equal to a single
    // "UPC-A:..." line; two symbols would give two lines and fail.
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

// The symbol drawn into `size` device pixels, with a white margin around it as paper has.
QImage renderSymbol(const QString& number, const QSize& size, double barHeightMm = kBarcodeBarHeightMm) {
    // 80 pixels are 40 on each side, matching the 40, 40 origin used below, so the quiet zone
    // around the bars stays white.
    QImage image(size + QSize(80, 80), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBarcodeSymbol(painter, QRectF(QPointF(40, 40), QSizeF(size)), number, barHeightMm);
    return image;
}

int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    // Clipping to the image keeps a rectangle that reaches past the edges from reading pixels out
    // of range.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}
} // namespace

class BarcodeTest : public QObject {
    Q_OBJECT
private slots:
    void symbolData_data();
    void symbolData();
    void symbolSize_data();
    void symbolSize();
    void printedSymbolDecodes_data();
    void printedSymbolDecodes();
    void stretchedSymbolDecodes();
    void coverShowsTheBarcodeOnlyWhenShown();

private:
    TestEnvironment m_environment;
};

void BarcodeTest::symbolData_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("data");
    // UPC-A check digit: three times the digits in odd places, 0+3+4+4+0+1 = 12 gives 36, plus the
    // even ones 2+9+2+3+5 = 21 gives 57, and 3 makes 60. For "12345" filled to 12345000000: 27
    // plus 6 is 33, so the check digit is 7.
    QTest::newRow("default number gets its check digit") << "02394243051"
                                                         << "023942430513";
    QTest::newRow("dialog preview number") << "01234567890"
                                           << "012345678905";
    QTest::newRow("wrong check digit replaced") << "023942430510"
                                                << "023942430513";
    QTest::newRow("right check digit kept") << "023942430513"
                                            << "023942430513";
    QTest::newRow("five digits filled with zeros") << "12345"
                                                   << "123450000007";
    QTest::newRow("empty") << ""
                           << "000000000000";
    QTest::newRow("longer number cut to twelve") << "0239424305139876"
                                                 << "023942430513";
    QTest::newRow("blanks and dashes left out") << "0 23942-43051"
                                                << "023942430513";
    QTest::newRow("letters left out before filling") << "A1B2C3"
                                                     << "123000000006";
    QTest::newRow("only letters") << "abc"
                                  << "000000000000";
    // Other digit characters than 0 to 9 (Arabic-Indic here) are not UPC-A digits.
    QTest::newRow("non-Latin digits left out") << QStringLiteral("\u0661\u06627") << "700000000009";
}

void BarcodeTest::symbolData() {
    QFETCH(QString, number);
    QFETCH(QString, data);
    QCOMPARE(upcaSymbolData(number), data);
}

void BarcodeTest::symbolSize_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("barHeight");
    QTest::addColumn<QSize>("size");
    // The two screen rows differ only in bar height, and only the height changes; the width of 137
    // comes from dpi alone.
    QTest::newRow("cover element on the screen") << 96.0 << kBarcodeBarHeightMm << QSize(137, 68);
    QTest::newRow("dialog preview on the screen") << 96.0 << kBarcodePreviewBarHeightMm << QSize(137, 76);
    // Millimetres are dots per inch / 25.3 dots: 600 dpi gives 6.25 times the screen's size.
    QTest::newRow("printer") << 600.0 << kBarcodeBarHeightMm << QSize(858, 427);
}

void BarcodeTest::symbolSize() {
    QFETCH(double, dpi);
    QFETCH(double, barHeight);
    QFETCH(QSize, size);
    QCOMPARE(barcodeSymbolSize(dpi, barHeight), size);
}

void BarcodeTest::printedSymbolDecodes_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("default") << "02394243051"
                             << "UPC-A:023942430513";
    QTest::newRow("twelve digits, wrong check digit") << "023942430510"
                                                      << "UPC-A:023942430513";
    QTest::newRow("five digits") << "12345"
                                 << "UPC-A:123450000007";
    QTest::newRow("dialog preview number") << "01234567890"
                                           << "UPC-A:012345678905";
    QTest::newRow("typed with blanks and dashes") << "0 23942-43051"
                                                  << "UPC-A:023942430513";
}

void BarcodeTest::printedSymbolDecodes() {
    QFETCH(QString, number);
    QFETCH(QString, decoded);
    // barcodeSymbolSize and renderSymbol both use their default bar height, so the bars fill the
    // rectangle they are given.
    QCOMPARE(decode(renderSymbol(number, barcodeSymbolSize(kPrinterDpi))), decoded);
}

void BarcodeTest::stretchedSymbolDecodes() {
    // A rectangle made larger by hand stretches the symbol; it still reads.
    const QSize own = barcodeSymbolSize(kPrinterDpi);
    QCOMPARE(
        decode(renderSymbol(QStringLiteral("02394243051"), QSize(own.width() * 2, own.height() * 3 / 2))),
        QStringLiteral("UPC-A:023942430513"));
    // The 20 mm height is passed to both the size and the drawing, so the taller rectangle and the
    // bars agree.
    QCOMPARE(decode(renderSymbol(QStringLiteral("01234567890"), barcodeSymbolSize(kPrinterDpi, 20.0), 20.0)),
             QStringLiteral("UPC-A:012345678905"));
}

void BarcodeTest::coverShowsTheBarcodeOnlyWhenShown() {
    // The cover painted as a printer paints it, around the barcode only: at 600 dpi the same
    // drawing that the surface shows reads as the document's number.
    CoverDocument document;
    // With these hidden, the cropped image can only show the barcode, which the blank check with
    // CK hidden depends on.
    document.BTo2.visible = document.BTit2.visible = document.BTdt.visible = false;
    document.BckImg.visible = document.IM2.visible = false;
    const QRect barcode = toQRect(document.CK.rect);
    const double scale = kPrinterDpi / kBarcodeScreenDpi;
    for (bool shown : {false, true}) {
        document.CK.visible = shown;
        QImage image((QSizeF(barcode.size()) * scale).toSize() + QSize(80, 80), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Composed in this order, a cover point p lands at 40 + scale × (p − barcode's top-left),
        // so the barcode's corner sits at the margin.
        painter.translate(40, 40);
        painter.scale(scale, scale);
        painter.translate(-barcode.topLeft());
        paintCover(painter, document);
        painter.end();
        if (shown) {
            QCOMPARE(decode(image), QStringLiteral("UPC-A:023942430513"));
        } else {
            // Hidden means no dark pixel at all, not only a symbol zbarimg cannot read.
            QCOMPARE(darkPixels(image, image.rect()), 0);
            QCOMPARE(decode(image), QString());
        }
    }
}

QTEST_MAIN(BarcodeTest)
#include "tst_barcode.moc"
