// The batch mode's streaming blur against the whole-picture path (load, blur in memory, save),
// file byte for file byte: both file types in and out, strips of several heights, one or more
// threads, odd sizes and pictures smaller than the kernel.

#include <QTest>
#include <QtEndian>

#include "ToolTestSupport.h"
#include "blur/BitmapCodec.h"
#include "blur/GaussianBlur.h"
#include "blur/JpegCodec.h"
#include "blur/PictureFiles.h"
#include "blur/StreamingBlur.h"
#include "blur/ui/PictureImage.h"

using namespace zastrel;
using namespace zastrel::testing;

namespace {

// Every file a case writes or reads is resolved against the current directory under a fixed name,
// so each row overwrites the previous row's in.bmp, whole.jpg and so on.
QString workFile(const QString& name) {
    return QDir::current().filePath(name);
}

// The codec functions take narrow paths, so the name is converted with Qt's platform file-name
// encoding rather than with UTF-8.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The same picture with its rows stored top to bottom (negative height).
QByteArray topDownBitmap(const QByteArray& bottomUp) {
    // Standard BMP header fields: the 32-bit pixel-data offset sits at byte 10 and the signed
    // 32-bit height at byte 22.
    const int offset = qFromLittleEndian<quint32>(bottomUp.constData() + 10);
    const int height = qFromLittleEndian<qint32>(bottomUp.constData() + 22);
    // The row stride comes from dividing the pixel area by the height, so the pixel rows must run
    // to the end of the file with nothing after them; each BMP row is padded to a multiple of 4
    // bytes.
    const int stride = (bottomUp.size() - offset) / height;
    // The header is copied unchanged, and the rows follow from the last stored one to the first,
    // so the top picture row now comes first.
    QByteArray topDown = bottomUp.left(offset);
    for (int row = height - 1; row >= 0; --row)
        topDown += bottomUp.mid(offset + row * stride, stride);
    // A negative height marks the rows as top-down; the size of the row data does not change, so
    // the other header fields stay valid.
    qToLittleEndian<qint32>(-height, topDown.data() + 22);
    return topDown;
}

// What the window does: the whole picture loaded, blurred and saved.
QByteArray blurredWhole(const QString& input, int radius, bool toJpeg) {
    Bitmap picture;
    std::string error;
    // qFatal ends the whole test process, so a setup failure stops every remaining row, not only
    // this one.
    if (loadPicture(local(input), picture, &error) != PictureLoad::Loaded)
        qFatal("%s", error.c_str());
    // The blur works in place on the loaded pixels, using the bitmap's own line length as a signed
    // stride.
    if (!gaussianBlur(picture.pixels(), picture.width(), picture.height(),
                      std::ptrdiff_t(picture.bytesPerLine()), radius))
        qFatal("no memory");
    const QString output = workFile(toJpeg ? QStringLiteral("whole.jpg") : QStringLiteral("whole.bmp"));
    const BitmapView view = BitmapView::of(picture);
    // Both paths save with the same kJpegQuality, which byte-for-byte equality of the JPEG outputs
    // depends on.
    if (!(toJpeg ? saveJpeg(view, local(output), kJpegQuality, &error)
                 : saveBitmap(view, local(output), &error)))
        qFatal("%s", error.c_str());
    return readAll(output);
}

QByteArray blurredStreaming(const QString& input, int radius, bool toJpeg, const StreamOptions& options) {
    PictureInput picture;
    std::string error;
    // The input is opened as a row reader instead of a whole bitmap; `picture` owns `rows` and
    // outlives the callback below.
    if (openPicture(local(input), kMaxWholePicturePixels, picture, &error) != PictureLoad::Loaded)
        qFatal("%s", error.c_str());
    RowReader& rows = *picture.rows;
    const QString output = workFile(toJpeg ? QStringLiteral("streamed.jpg") : QStringLiteral("streamed.bmp"));
    const bool written =
        writeFileCompletely(local(output), &error, [&](std::FILE* file, std::string* problem) {
            const std::unique_ptr<RowWriter> writer =
                toJpeg ? jpegWriter(file, rows.width(), rows.height(), 24, kJpegQuality, problem)
                       : bitmapWriter(file, rows.width(), rows.height(), 24, problem);
            // A null writer stops this before blurStream runs, and any result other than Done also
            // counts as a failure.
            return writer && blurStream(rows, *writer, radius, options, problem) == StreamResult::Done;
        });
    if (!written)
        qFatal("%s", error.c_str());
    return readAll(output);
}

} // namespace

class TestStreamingBlur : public QObject {
    Q_OBJECT

private slots:
    void sameBytesAsWholePicture_data();
    void sameBytesAsWholePicture();
};

// Each of the 14 size and radius cases gets one row per input kind, 42 rows in all, including
// radius 0, a negative radius and pictures smaller than the kernel.
void TestStreamingBlur::sameBytesAsWholePicture_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QString>("input");
    struct Case {
        const char* name;
        int width, height, radius;
    };
    const Case cases[] = {
        {"37x29 radius 0", 37, 29, 0},     {"37x29 radius 1", 37, 29, 1},
        {"37x29 radius 2", 37, 29, 2},     {"37x29 radius 5", 37, 29, 5},
        {"37x29 radius 10", 37, 29, 10},   {"45x71 radius 13", 45, 71, 13},
        {"45x71 radius -3", 45, 71, -3},   {"45x71 radius 64", 45, 71, 64},
        {"1x1 radius 5", 1, 1, 5},         {"1 pixel wide", 1, 83, 4},
        {"1 pixel high", 97, 1, 4},        {"smaller than the kernel", 7, 5, 10},
        {"tall, many strips", 23, 301, 3}, {"many column blocks", 1201, 40, 10},
    };
    for (const Case& c : cases) {
        for (const char* input : {"bmp", "top-down bmp", "jpg"})
            QTest::addRow("%s, %s", c.name, input)
                << c.width << c.height << c.radius << QString::fromLatin1(input);
    }
}

// Each row compares 18 streamed files with 2 references: 2 output types × 3 strip heights × 3
// thread counts.
void TestStreamingBlur::sameBytesAsWholePicture() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, radius);
    QFETCH(QString, input);
    const QImage picture = makePicture(width, height, Pattern::Noise);
    const QString path =
        workFile(input == QLatin1String("jpg") ? QStringLiteral("in.jpg") : QStringLiteral("in.bmp"));
    QString error;
    QVERIFY2(savePictureImage(picture, path,
                              input == QLatin1String("jpg") ? ExchangeFormat::Jpeg : ExchangeFormat::Bitmap,
                              &error),
             qPrintable(error));
    // The top-down variant rewrites in.bmp in place, so both the whole-picture and the streaming
    // paths read the same rewritten file.
    if (input == QLatin1String("top-down bmp"))
        QVERIFY(writeAll(path, topDownBitmap(readAll(path))));

    for (bool toJpeg : {false, true}) {
        // The reference is computed once for each output type, before all the strip and thread
        // combinations.
        const QByteArray expected = blurredWhole(path, radius, toJpeg);
        QVERIFY(!expected.isEmpty());
        for (int stripRows : {1, 7, 0}) {
            for (int threads : {1, 2, 3}) {
                const QByteArray streamed =
                    blurredStreaming(path, radius, toJpeg, {bestSimdLevel(), threads, stripRows});
                // The message names the output type, strip height and thread count, so the failing
                // combination can be seen from the log alone.
                QVERIFY2(streamed == expected,
                         qPrintable(QStringLiteral("%1 output, strips of %2 rows, %3 threads")
                                        .arg(toJpeg ? QStringLiteral("JPEG") : QStringLiteral("BMP"))
                                        .arg(stripRows)
                                        .arg(threads)));
            }
        }
    }
}

ZASTREL_TEST_MAIN(TestStreamingBlur)
#include "tst_streamingblur.moc"
