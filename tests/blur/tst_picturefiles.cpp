// Reading and writing the tool's pictures, the batch mode run as a real program, and the
// command-line and dialog-filter conversions.

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <climits>

#include "ToolTestSupport.h"
#include "blur/GaussianBlur.h"
#include "blur/PictureFiles.h"
#include "blur/ui/CommandLine.h"
#include "blur/ui/FileFilter.h"
#include "blur/ui/PictureImage.h"

using namespace zastrel;
using namespace zastrel::testing;

namespace {

QString workFile(const QString& name) {
    // Every test file goes into the current directory, and names are reused, so each test
    // overwrites what an earlier one left.
    return QDir::current().filePath(name);
}

QByteArray encodedBitmap(const QImage& picture) {
    const QString path = workFile(QStringLiteral("encoded.bmp"));
    QString error;
    // A failed save aborts the whole test run, not just this test, because the data functions
    // depend on these bytes.
    if (!savePictureImage(picture, path, ExchangeFormat::Bitmap, &error))
        qFatal("%s", qPrintable(error));
    // Always written to encoded.bmp, so a later call replaces the file an earlier test may still
    // expect.
    return readAll(path);
}

QByteArray encodedJpeg(const QImage& picture) {
    const QString path = workFile(QStringLiteral("encoded.jpg"));
    QString error;
    if (!savePictureImage(picture, path, ExchangeFormat::Jpeg, &error))
        qFatal("%s", qPrintable(error));
    return readAll(path);
}

// A JPEG whose frame header declares another size than its data holds.
QByteArray withDeclaredSize(QByteArray jpeg, quint16 width, quint16 height) {
    // Looks for the first baseline start-of-frame marker; a progressive JPEG with another marker
    // would trip the assertion.
    const int frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(frame > 0);
    // In a start-of-frame segment the marker is followed by a two-byte length and a one-byte
    // precision. The big-endian height therefore sits at marker + 5 and the width at marker + 7.
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

QByteArray withBitmapSize(QByteArray bitmap, qint32 width, qint32 height) {
    // Bitmap header fields: after the 14-byte file header and the 4-byte size of the info header,
    // the width is at byte 18 and the height at byte 22, both little-endian and signed.
    qToLittleEndian(width, bitmap.data() + 18);
    qToLittleEndian(height, bitmap.data() + 22);
    return bitmap;
}

bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Only the pixel bytes of each row are compared, so the padding at the end of scan lines,
    // which may differ between images, is ignored.
    const int rowBytes = a.width() * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(rowBytes)) != 0)
            return false;
    }
    return true;
}

struct Run {
    int exitCode = -1;
    QString standardError;
};

Run runProgram(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZASTREL_PROGRAM), arguments);
    // Waits up to 120000 ms for the program.
    process.waitForFinished(120000);
    // A crashed program reports -1 so it never looks like a real exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestPictureFiles : public QObject {
    Q_OBJECT

private slots:
    void bitmapRoundTrip_data();
    void bitmapRoundTrip();
    void readsTopDownBitmap();
    void greyPicturesStayGrey();
    void jpegKeepsColours();
    void badInput_data();
    void badInput();
    void hugeDeclaredSizeRefusedUpFront_data();
    void hugeDeclaredSizeRefusedUpFront();
    void failedSaveKeepsTheOldFile();
    void exchangeFormat_data();
    void exchangeFormat();
    void exchangePathFromArguments_data();
    void exchangePathFromArguments();
    void dialogFilter_data();
    void dialogFilter();
    void batchBlurs_data();
    void batchBlurs();
    void batchRefuses_data();
    void batchRefuses();
};

void TestPictureFiles::bitmapRoundTrip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1x1") << 1 << 1;
    QTest::newRow("rows need padding") << 5 << 3;
    QTest::newRow("rows need no padding") << 4 << 7;
    QTest::newRow("1 pixel high, wide") << 1001 << 1;
}

void TestPictureFiles::bitmapRoundTrip() {
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage picture = makePicture(width, height, Pattern::Noise);
    // Called only to write encoded.bmp; the returned bytes are not needed here.
    encodedBitmap(picture);
    QString error;
    const QImage read = loadPictureImage(workFile(QStringLiteral("encoded.bmp")), &error);
    QVERIFY2(!read.isNull(), qPrintable(error));
    // A colour bitmap must come back as 24-bit BGR, the format the blur works on.
    QVERIFY(isBitmap24(read));
    QVERIFY(samePixels(read, picture));
    // Qt's own reader agrees on the file (the bottom row is stored first).
    QImage byQt(workFile(QStringLiteral("encoded.bmp")));
    // The file is also read by Qt itself, so this catches a writer and a reader that agree with
    // each other but not with the bitmap format.
    QCOMPARE(byQt.convertToFormat(QImage::Format_BGR888), picture);
}

void TestPictureFiles::readsTopDownBitmap() {
    const QImage picture = makePicture(6, 4, Pattern::Gradient);
    QByteArray bytes = encodedBitmap(picture);
    // Rows reversed in the file and a negative height say the same picture.
    const int offset = qFromLittleEndian<quint32>(bytes.constData() + 10);
    // Six pixels of three bytes make 18 bytes, padded to the next multiple of four, 20.
    const int stride = 20;
    QByteArray topDown = bytes.left(offset);
    // Copies the stored rows from the last to the first, turning the usual bottom-up order into
    // top-down.
    for (int row = 3; row >= 0; --row)
        topDown += bytes.mid(offset + row * stride, stride);
    // The negative height is what tells a reader the rows now run top-down.
    topDown = withBitmapSize(topDown, 6, -4);
    QVERIFY(writeAll(workFile(QStringLiteral("topdown.bmp")), topDown));
    QString error;
    const QImage read = loadPictureImage(workFile(QStringLiteral("topdown.bmp")), &error);
    QVERIFY2(samePixels(read, picture), qPrintable(error));
}

void TestPictureFiles::greyPicturesStayGrey() {
    QImage grey(9, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar(x * 25 + y);
    QString error;
    for (ExchangeFormat format : {ExchangeFormat::Jpeg, ExchangeFormat::Bitmap}) {
        const QString path = workFile(format == ExchangeFormat::Jpeg ? QStringLiteral("grey.jpg")
                                                                     : QStringLiteral("grey.bmp"));
        QVERIFY2(savePictureImage(grey, path, format, &error), qPrintable(error));
        const QImage read = loadPictureImage(path, &error);
        QVERIFY2(!read.isNull(), qPrintable(error));
        // A grey picture must not be widened to colour on reading, whichever format it was saved
        // in.
        QVERIFY(!isBitmap24(read));
        QVERIFY(read.isGrayscale());
        // Allows three levels for the JPEG's loss. The bottom-right pixel was stored as 204.
        QVERIFY(std::abs(qGray(read.pixel(8, 4)) - (8 * 25 + 4)) <= 3);
    }
}

void TestPictureFiles::jpegKeepsColours() {
    QImage picture(32, 16, QImage::Format_BGR888);
    // A single flat colour, so the JPEG's loss stays small and each channel can be held to three
    // levels.
    picture.fill(QColor(220, 30, 40));
    QString error;
    QVERIFY(savePictureImage(picture, workFile(QStringLiteral("red.jpg")), ExchangeFormat::Jpeg, &error));
    const QImage read = loadPictureImage(workFile(QStringLiteral("red.jpg")), &error);
    QVERIFY2(isBitmap24(read), qPrintable(error));
    const QColor colour = read.pixelColor(10, 10);
    QVERIFY2(std::abs(colour.red() - 220) <= 3 && std::abs(colour.green() - 30) <= 3 &&
                 std::abs(colour.blue() - 40) <= 3,
             qPrintable(colour.name()));
}

void TestPictureFiles::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = makePicture(64, 48, Pattern::Gradient);
    // Encoding here writes encoded.bmp and encoded.jpg as a side effect of building the data
    // table.
    const QByteArray bitmap = encodedBitmap(picture);
    const QByteArray jpeg = encodedJpeg(picture);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all\n");
    QTest::newRow("bitmap header only") << bitmap.left(20);
    QTest::newRow("truncated bitmap") << bitmap.left(bitmap.size() / 2);
    QTest::newRow("bitmap 0 x 0") << withBitmapSize(bitmap, 0, 0);
    QTest::newRow("bitmap enormous") << withBitmapSize(bitmap, 2000000000, 2000000000);
    QTest::newRow("bitmap negative width") << withBitmapSize(bitmap, -64, 48);
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2);
    // Keeps only 20 bytes past the start-of-scan marker, so the headers are whole and the pixel
    // data is cut off.
    QTest::newRow("JPEG cut after its header") << jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2)) + 20);
    QTest::newRow("JPEG of 0 x 0") << withDeclaredSize(jpeg, 0, 0);
    // Both sizes are declared in the headers while the data still holds a 64x48 picture.
    QTest::newRow("JPEG enormous") << withDeclaredSize(jpeg, 65000, 65000);
}

void TestPictureFiles::badInput() {
    QFETCH(QByteArray, bytes);
    // Every case is written under the same name with a .jpg ending and a blank in it, whatever its
    // bytes. The loader's reply must come from the contents, and the error must quote the path.
    const QString path = workFile(QStringLiteral("bad input.jpg"));
    QVERIFY(writeAll(path, bytes));
    QString error;
    const QImage read = loadPictureImage(path, &error);
    QVERIFY(read.isNull());
    // The error text must contain the full path, so a user can tell which file failed.
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestPictureFiles::hugeDeclaredSizeRefusedUpFront_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("says");
    // QFINDTESTDATA finds the fixture next to the test sources, whatever the working directory.
    QFile jpeg(QFINDTESTDATA("fixtures/declares-65496x65496.jpg"));
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    // Decoded whole it would take 12.9 GB; refused by its header alone, before any allocation.
    QTest::newRow("JPEG of 153 bytes declaring 65496 x 65496")
        << jpeg.readAll() << QStringList{"65496 × 65496", "příliš velký"};
    // The pixel data's length overflows 64 bits unless computed with checks.
    const QByteArray bitmap = encodedBitmap(makePicture(4, 4, Pattern::Noise));
    QTest::newRow("bitmap 2000000000 x 2000000000") << withBitmapSize(bitmap, 2000000000, 2000000000)
                                                    << QStringList{"2000000000 × 2000000000", "neúplný"};
    QTest::newRow("bitmap of the largest width, the lowest height")
        << withBitmapSize(bitmap, INT_MAX, INT_MIN) << QStringList{"2147483647 × 2147483648", "neúplný"};
    QTest::newRow("bitmap 1073741824 x 1073741824")
        << withBitmapSize(bitmap, 1 << 30, 1 << 30) << QStringList{"1073741824 × 1073741824", "neúplný"};
}

// A header promising far more than the file holds is refused for what it is, whatever the
// machine's memory.
void TestPictureFiles::hugeDeclaredSizeRefusedUpFront() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, says);
    const QString path = workFile(QStringLiteral("huge"));
    QVERIFY(writeAll(path, bytes));
    QString error;
    QVERIFY(loadPictureImage(path, &error).isNull());
    // Each expected phrase is checked on its own, so their order in the message does not matter.
    for (const QString& part : says)
        QVERIFY2(error.contains(part), qPrintable(error));
}

// A save that fails, here because there is nothing to save, leaves the old file and no
// temporary file behind.
void TestPictureFiles::failedSaveKeepsTheOldFile() {
    const QString folder = workFile(QStringLiteral("keep"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/good.bmp");
    // The old contents are not a valid bitmap; the test only needs bytes to compare later.
    QVERIFY(writeAll(path, "good contents"));
    QString error;
    // An empty QImage cannot be saved in either format, which makes the failure certain.
    QVERIFY(!savePictureImage(QImage(), path, ExchangeFormat::Bitmap, &error));
    QVERIFY(!savePictureImage(QImage(), path, ExchangeFormat::Jpeg, &error));
    QCOMPARE(readAll(path), QByteArray("good contents"));
    // good.bmp must be the only file left in the folder, so no temporary file survived the two
    // failed saves.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("good.bmp")});
    // A folder of that name cannot be replaced by a file.
    QVERIFY(!savePictureImage(makePicture(3, 3, Pattern::Noise), folder, ExchangeFormat::Bitmap, &error));
    QVERIFY2(error.contains(folder), qPrintable(error));
    // The failed save must leave the folder in place.
    QVERIFY(QFileInfo(folder).isDir());
}

void TestPictureFiles::exchangeFormat_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::newRow(".bmp") << "/tmp/a.bmp" << int(ExchangeFormat::Bitmap);
    QTest::newRow(".BMP") << "Obraz.BMP" << int(ExchangeFormat::Bitmap);
    QTest::newRow(".Jpg") << "/tmp/x y/z.Jpg" << int(ExchangeFormat::Jpeg);
    QTest::newRow(".jpeg") << "/tmp/z.jpeg" << int(ExchangeFormat::Jpeg);
    // A jpeg ending is recognised even without a dot, while the bmp ending in the last row is not.
    // The two endings follow different rules.
    QTest::newRow("jpeg without a dot") << "/tmp/Cestajpeg" << int(ExchangeFormat::Jpeg);
    QTest::newRow(".png") << "z.png" << int(ExchangeFormat::Nothing);
    // Only the last path component counts, so a folder named like a bitmap gives nothing.
    QTest::newRow("ending of a folder") << "/tmp/dir.bmp/file" << int(ExchangeFormat::Nothing);
    QTest::newRow("name without a dot") << "/tmp/abmp" << int(ExchangeFormat::Nothing);
}

void TestPictureFiles::exchangeFormat() {
    QFETCH(QString, path);
    QFETCH(int, format);
    // Converted to std::string because the function takes the standard string type.
    QCOMPARE(int(exchangeFormatFor(path.toStdString())), format);
}

void TestPictureFiles::exchangePathFromArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    // The first argument is the program's name and is never part of the path.
    QTest::newRow("none") << QStringList{"zastrel"} << QString();
    QTest::newRow("path split at a blank")
        << QStringList{"zastrel", "C:\\Moje", "obrazky\\a.jpg"} << QStringLiteral("C:\\Moje obrazky\\a.jpg");
    QTest::newRow("empty ones skipped")
        << QStringList{"zastrel", "", "a", "", "b", ""} << QStringLiteral("a b");
    QStringList many{"zastrel"};
    for (int i = 1; i <= 102; ++i)
        many << QString::number(i);
    QStringList first100;
    for (int i = 1; i <= 100; ++i)
        first100 << QString::number(i);
    // 102 arguments are given and only the first 100 are joined, so this gives 1 2 ... 100.
    QTest::newRow("only the first 100") << many << first100.join(QLatin1Char(' '));
}

void TestPictureFiles::exchangePathFromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QCOMPARE(zastrel::exchangePathFromArguments(arguments), path);
}

void TestPictureFiles::dialogFilter_data() {
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("filter");
    QTest::newRow("open")
        << "Vše (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Bitmapy (*.bmp)|*.bmp|Jpeg Soubory "
           "(*.jpg;*.jpeg)|*.jpg;*.jpeg|"
           "Všechny soubory (*.*)|*.*"
        << "Vše (*.jpg *.jpeg *.bmp);;Bitmapy (*.bmp);;Jpeg Soubory (*.jpg *.jpeg);;Všechny soubory (*)";
    // A description without its own patterns gets the patterns added in parentheses.
    QTest::newRow("description without patterns") << "Bitmapy|*.bmp"
                                                  << "Bitmapy (*.bmp)";
}

void TestPictureFiles::dialogFilter() {
    QFETCH(QString, pairs);
    QFETCH(QString, filter);
    QCOMPARE(qtFileFilter(pairs), filter);
}

void TestPictureFiles::batchBlurs_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<int>("expectedRadius");
    QTest::newRow("bitmap to bitmap") << "in.bmp"
                                      << "out.bmp"
                                      << "5" << 5;
    QTest::newRow("JPEG to bitmap, radius 10") << "in.jpg"
                                               << "out.BMP"
                                               << "10" << 10;
    QTest::newRow("radius 0 changes nothing") << "in.bmp"
                                              << "out.bmp"
                                              << "0" << 0;
    QTest::newRow("negative radius") << "in.bmp"
                                     << "out.bmp"
                                     << "-3" << 3;
    QTest::newRow("large radius") << "in.bmp"
                                  << "out.bmp"
                                  << "40" << 40;
    QTest::newRow("bitmap to JPEG") << "in.bmp"
                                    << "out.jpeg"
                                    << "2" << 2;
    QTest::newRow("onto its own input") << "same.bmp"
                                        << "same.bmp"
                                        << "4" << 4;
}

void TestPictureFiles::batchBlurs() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, radius);
    QFETCH(int, expectedRadius);
    const QImage picture = makePicture(211, 97, Pattern::Noise);
    QString error;
    // All three inputs are rewritten for every row, because the row onto its own input overwrites
    // same.bmp.
    QVERIFY(savePictureImage(picture, workFile(QStringLiteral("in.bmp")), ExchangeFormat::Bitmap, &error));
    QVERIFY(savePictureImage(picture, workFile(QStringLiteral("same.bmp")), ExchangeFormat::Bitmap, &error));
    QVERIFY(savePictureImage(picture, workFile(QStringLiteral("in.jpg")), ExchangeFormat::Jpeg, &error));
    // A left-over output from an earlier row is removed, but not when it is the input itself.
    if (output != input)
        QFile::remove(workFile(output));

    const Run run = runProgram({QStringLiteral("--blur"), radius, workFile(input), workFile(output)});
    // A successful run must print nothing on standard error.
    QCOMPARE(run.standardError, QString());
    QCOMPARE(run.exitCode, 0);

    // same.bmp has been replaced by the blurred picture by now. Since it was saved from the same
    // picture as in.bmp, in.bmp stands in for its source.
    const QImage source = loadPictureImage(workFile(input == "same.bmp" ? "in.bmp" : input), &error);
    // For the JPEG input, the source is the decoded JPEG, so the encoding loss is already in the
    // expected picture.
    const QImage expected = referenceBlurred(source, expectedRadius);
    const QImage written = loadPictureImage(workFile(output), &error);
    // The written picture is loaded back as 24-bit, even when the input was a JPEG.
    QVERIFY2(isBitmap24(written), qPrintable(error));
    if (output.endsWith(QLatin1String(".jpeg"))) {
        // Lossy: the expected picture through the same encoder.
        QVERIFY(savePictureImage(expected, workFile(QStringLiteral("expected.jpg")), ExchangeFormat::Jpeg,
                                 &error));
        // A byte-for-byte comparison of the two files holds only if the encoder gives the same
        // bytes for the same pixels.
        QCOMPARE(readAll(workFile(output)), readAll(workFile(QStringLiteral("expected.jpg"))));
    } else {
        QVERIFY(samePixels(written, expected));
    }
}

void TestPictureFiles::batchRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    const QString good = QStringLiteral("good.bmp");
    const QString out = QStringLiteral("out.bmp");
    // Exit code 1 is for files that cannot be read or written, 2 for arguments that cannot be
    // used.
    QTest::newRow("missing input") << QStringList{"--blur", "5", "missing.bmp", out} << 1 << "missing.bmp";
    QTest::newRow("not a picture") << QStringList{"--blur", "5", "text.bmp", out} << 1 << "text.bmp";
    QTest::newRow("truncated JPEG") << QStringList{"--blur", "5", "cut.jpg", out} << 1 << "cut.jpg";
    QTest::newRow("truncated bitmap") << QStringList{"--blur", "5", "cut.bmp", out} << 1 << "cut.bmp";
    // Found only after the output file was begun: it must not replace the old one.
    QTest::newRow("JPEG cut inside its pixel data")
        << QStringList{"--blur", "5", "cutdata.jpg", out} << 1 << "cutdata.jpg";
    QTest::newRow("JPEG declaring 65496 x 65496 in 153 bytes")
        << QStringList{"--blur", "5", QFINDTESTDATA("fixtures/declares-65496x65496.jpg"), "out.jpg"} << 1
        << "declares-65496x65496.jpg";
    // Progressive: libjpeg would take 21.6 GB for its coefficients before the first row.
    QTest::newRow("progressive JPEG of 799 bytes declaring 60000 x 60000")
        << QStringList{"--blur", "5", QFINDTESTDATA("fixtures/progressive-declares-60000x60000.jpg"),
                       "out.jpg"}
        << 1 << "60000 × 60000 bodů je příliš velký";
    QTest::newRow("enormous bitmap") << QStringList{"--blur", "5", "huge.bmp", out} << 1 << "huge.bmp";
    QTest::newRow("grey JPEG") << QStringList{"--blur", "5", "grey.jpg", out} << 1
                               << QString::fromUtf8(kNot24BitMessage);
    // The current directory as input: a folder where a file is expected.
    QTest::newRow("input is a folder") << QStringList{"--blur", "5", ".", out} << 1 << ".";
    QTest::newRow("unwritable output")
        << QStringList{"--blur", "5", good, "no/such/folder/x.bmp"} << 1 << "no/such/folder";
    QTest::newRow("output is a folder")
        << QStringList{"--blur", "5", good, "folder.bmp"} << 1 << "folder.bmp";
    QTest::newRow("radius not a number") << QStringList{"--blur", "five", good, out} << 2 << "five";
    QTest::newRow("unknown output type") << QStringList{"--blur", "5", good, "out.png"} << 2 << "out.png";
    // The error must name the --blur option when the output path is missing.
    QTest::newRow("too few arguments") << QStringList{"--blur", "5", good} << 2 << "--blur";
}

// Each refusal is one line on standard error, and the output file keeps its old contents.
void TestPictureFiles::batchRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const QImage picture = makePicture(40, 30, Pattern::Gradient);
    QString error;
    QVERIFY(savePictureImage(picture, workFile(QStringLiteral("good.bmp")), ExchangeFormat::Bitmap, &error));
    const QByteArray bitmap = readAll(workFile(QStringLiteral("good.bmp")));
    // The last 100 bytes are dropped, cutting into the pixel data of the 40x30 bitmap.
    QVERIFY(writeAll(workFile(QStringLiteral("cut.bmp")), bitmap.left(bitmap.size() - 100)));
    QVERIFY(writeAll(workFile(QStringLiteral("huge.bmp")), withBitmapSize(bitmap, 1 << 30, 1 << 30)));
    QVERIFY(writeAll(workFile(QStringLiteral("text.bmp")), "plain text"));
    QVERIFY(writeAll(workFile(QStringLiteral("cut.jpg")), encodedJpeg(picture).left(300)));
    const QByteArray largerJpeg = encodedJpeg(makePicture(300, 200, Pattern::Noise));
    // Two thirds of a 300x200 noise JPEG, so the headers and the first rows decode and the failure
    // comes part-way through.
    QVERIFY(writeAll(workFile(QStringLiteral("cutdata.jpg")), largerJpeg.left(largerJpeg.size() * 2 / 3)));
    QVERIFY(savePictureImage(picture.convertToFormat(QImage::Format_Grayscale8),
                             workFile(QStringLiteral("grey.jpg")), ExchangeFormat::Jpeg, &error));
    // A folder named like a bitmap, for the output-is-a-folder row.
    QDir().mkpath(workFile(QStringLiteral("folder.bmp")));
    // Written before every run, so each row can check that a refusal left it alone.
    QVERIFY(writeAll(workFile(QStringLiteral("out.bmp")), "previous output"));
    QFile::remove(workFile(QStringLiteral("out.png")));
    QFile::remove(workFile(QStringLiteral("out.jpg")));

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Exactly one newline, and it is the last character, so the refusal is a single line.
    QVERIFY2(run.standardError.endsWith(QLatin1Char('\n')) && run.standardError.count(QLatin1Char('\n')) == 1,
             qPrintable(run.standardError));
    QVERIFY2(run.standardError.contains(says), qPrintable(run.standardError));
    QCOMPARE(readAll(workFile(QStringLiteral("out.bmp"))), QByteArray("previous output"));
    // Outputs of an unknown type, or for refused inputs, must not be created at all.
    QVERIFY(!QFile::exists(workFile(QStringLiteral("out.png"))));
    QVERIFY(!QFile::exists(workFile(QStringLiteral("out.jpg"))));
    // No file whose name ends in a dot and six characters is left in the work directory after a
    // refusal.
    QCOMPARE(QDir::current().entryList({QStringLiteral("*.??????")}, QDir::Files), QStringList());
}

ZASTREL_TEST_MAIN(TestPictureFiles)
#include "tst_picturefiles.moc"
