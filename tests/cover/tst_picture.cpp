/*
 * Checks Picture, the designer's decoder for bitmap, JPEG, icon and metafile side files, using
 * inputs built by the helpers below. Decode and load are fed each format under each extension or
 * file name, and the tests compare the kind, the size, the pixel colours, the kept bytes and the
 * Czech message that starts each refusal. Drawing goes through Picture::draw onto images, QPicture
 * recordings and a PDF writer, to tell the screen copy from the full picture, and convertToGrey is
 * checked against luminance. The last tests send metafiles through Metafile::toSvg and watch
 * memory, loaded libraries and a misbehaving converter program.
 */
#include "cover/Metafile.h"
#include "cover/Picture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTest>
#include <QtEndian>

// Pictures are built in the test: bitmaps, JPEG files and icons with Qt's own writers (not the
// code under test), metafiles record by record. The one exception is a CMYK JPEG, which no tool
// of the test can write; it is a 299-byte fixture made with ImageMagick.

namespace {

// Little-endian record writer for the hand-made metafiles and damaged headers.
class Bytes {
public:
    // Each typed member fixes the width written, so u16(1) adds two bytes and u32(1) adds four,
    // whatever the argument's type; all of them return the writer for chaining.
    Bytes& u16(quint16 v) { return put(v); }
    Bytes& i16(qint16 v) { return put(v); }
    Bytes& u32(quint32 v) { return put(v); }
    Bytes& i32(qint32 v) { return put(v); }
    Bytes& raw(const QByteArray& bytes) {
        m_data += bytes;
        return *this;
    }
    QByteArray data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    // qToLittleEndian fills a stack buffer and exactly sizeof(T) bytes are appended, so the output
    // does not depend on the host's byte order.
    template <typename T> Bytes& put(T v) {
        char buffer[sizeof(T)];
        qToLittleEndian(v, buffer);
        m_data.append(buffer, sizeof(T));
        return *this;
    }
    QByteArray m_data;
};

// The expected colours of the left and right halves in every generated picture.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// 100 x 50: left half red, right half blue. Every generated format shows this.
QImage redBlueImage() {
    // RGB32 has no alpha channel; columns 0 to 49 end up red and 50 to 99 blue.
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(kBlue);
    QPainter(&image).fillRect(0, 0, 50, 50, kRed);
    return image;
}

// A quality of -1 leaves Qt's default. qFatal ends the whole run when Qt cannot write a format,
// since every comparison after it would rest on missing bytes.
QByteArray encodeWithQt(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        qFatal("Qt could not write a %s fixture", format);
    return bytes;
}

QByteArray bitmapFile() {
    return encodeWithQt(redBlueImage(), "BMP");
}
QByteArray jpegFile() {
    return encodeWithQt(redBlueImage(), "JPG", 95);
}
QByteArray iconFile(const QImage& image) {
    // Converted to ARGB32 before Qt's ICO writer sees it.
    return encodeWithQt(image.convertToFormat(QImage::Format_ARGB32), "ICO");
}
QByteArray iconFile() {
    return iconFile(redBlueImage().scaled(32, 32));
}

// Puts several single-image icon files into one icon with a directory entry each.
QByteArray mergeIcons(const QList<QByteArray>& singles) {
    // An icon file is a 6-byte header (0, type 1, image count), then a 16-byte directory entry per
    // image, then the images; with two singles the first image starts at 6 + 32 = 38.
    Bytes out;
    out.u16(0).u16(1).u16(quint16(singles.size()));
    qsizetype offset = 6 + 16 * singles.size();
    QByteArray images;
    for (const QByteArray& single : singles) {
        // Each single holds one entry at 6, whose image offset field is at 6 + 12; that offset
        // cuts out its image data.
        const quint32 imageOffset = qFromLittleEndian<quint32>(single.constData() + 6 + 12);
        const QByteArray image = single.mid(imageOffset);
        // The entry's first 8 bytes are kept, and its size and offset are written anew for the
        // merged layout.
        out.raw(single.mid(6, 8)).u32(quint32(image.size())).u32(quint32(offset));
        images += image;
        offset += image.size();
    }
    return out.raw(images).data();
}

// Enhanced metafile of 100 x 50 pixels at 96 pixels per inch: a red and a blue rectangle, then
// `extra` records before the end-of-file record.
QByteArray emfFile(const QByteArray& extra = {}, quint32 extraCount = 0) {
    Bytes records;
    // Every record is type, byte size, then parameters; a brush record is 24 bytes: the handle, a
    // zero, the colour and a zero.
    auto brush = [&](quint32 handle, quint32 colorref) {
        records.u32(39).u32(24).u32(handle).u32(0).u32(colorref).u32(0);
    };
    auto select = [&](quint32 handle) { records.u32(37).u32(12).u32(handle); };
    auto rectangle = [&](qint32 l, qint32 t, qint32 r, qint32 b) {
        records.u32(43).u32(24).i32(l).i32(t).i32(r).i32(b);
    };
    brush(1, 0x000000FF); // COLORREF 0x00BBGGRR
    select(1);
    select(0x80000008); // stock null pen
    rectangle(0, 0, 50, 50);
    brush(2, 0x00FF0000);
    select(2);
    rectangle(50, 0, 100, 50);
    records.raw(extra);
    // The records come to 152 bytes, so the file is 260 bytes with the 108-byte header, and the
    // count is 9: the header, two brushes, three selections, two rectangles and this end record.
    records.u32(14).u32(20).u32(0).u32(16).u32(20); // end of file
    const quint32 headerSize = 108;
    Bytes header;
    header.u32(1).u32(headerSize);
    header.i32(0).i32(0).i32(99).i32(49);     // bounds, device pixels, inclusive
    // 100 pixels at 96 per inch are 26.46 mm, hence 2646 across and 1323 down.
    header.i32(0).i32(0).i32(2646).i32(1323); // frame, hundredths of a millimetre
    // The byte total and the record count must cover whatever extra adds, so callers pass
    // extraCount for their records.
    header.u32(0x464D4520).u32(0x10000).u32(quint32(headerSize + records.size())).u32(9 + extraCount);
    // Three handles, then no description (length and offset 0) and no palette entries.
    header.u16(3).u16(0).u32(0).u32(0).u32(0);
    header.i32(960).i32(480).i32(254).i32(127); // reference device: 96 pixels per inch
    // 960 pixels over 254 mm give the 96 per inch; the micrometre size 254000 x 127000 ends the
    // 108-byte header.
    header.u32(0).u32(0).u32(0).i32(254000).i32(127000);
    return header.raw(records.data()).data();
}

// A comment record carrying EMF+ records (type, flags, size, data size, data).
QByteArray emfPlusComment(const QByteArray& emfPlusRecords) {
    const QByteArray data = Bytes().u32(0x2B464D45).raw(emfPlusRecords).data(); // "EMF+"
    // A comment record is type 70, a size that includes the 12 bytes of type, size and data size,
    // the data size, then the data.
    return Bytes().u32(70).u32(quint32(12 + data.size())).u32(quint32(data.size())).raw(data).data();
}
// The defaults agree with each other: 12 bytes of type, flags, size and data size plus 16 data
// bytes make 28. badInput passes sizes that disagree with the 16 bytes actually written.
QByteArray emfPlusHeader(quint32 size = 28, quint32 dataSize = 16) {
    return Bytes().u16(0x4001).u16(0).u32(size).u32(dataSize).u32(0xDBC01002).u32(0).u32(96).u32(96).data();
}

// Enhanced metafile with one text stored as glyph indices of Arial, as Windows programs print
// text into metafiles.
QByteArray emfWithGlyphIndexText() {
    Bytes records;
    QByteArray face = QStringLiteral("Arial").toUtf8();
    // Each ASCII byte followed by a zero gives the UTF-16 little-endian form, padded to 64 bytes,
    // that is 32 characters.
    QByteArray face16;
    for (char c : face)
        face16 += QByteArray(1, c) + QByteArray(1, '\0');
    face16.resize(64, '\0');
    // 104 bytes: type, size and handle 1, then 92 bytes made of five 32-bit fields, eight
    // single-byte fields and the 64-byte face.
    records.u32(82).u32(12 + 92).u32(1); // create font
    records.i32(-20).i32(0).i32(0).i32(0).i32(400).raw(QByteArray(8, '\0')).raw(face16);
    records.u32(37).u32(12).u32(1); // select it
    const QList<quint16> glyphs{36, 75, 82, 77};
    // The text record's fixed part ends at 76, where the four 16-bit glyphs start; their 8 bytes
    // put the advances at 84, and four 32-bit advances of 12 give a record of 100 bytes.
    const quint32 textOffset = 76, dxOffset = textOffset + 8;
    records.u32(84).u32(dxOffset + 16);            // text out, wide characters
    records.i32(0).i32(0).i32(100).i32(50).u32(1); // bounds, graphics mode
    records.u32(0x3F800000).u32(0x3F800000);       // scales 1.0
    records.i32(5).i32(30).u32(quint32(glyphs.size())).u32(textOffset).u32(0x0010 /* glyph indices */);
    records.i32(0).i32(0).i32(0).i32(0).u32(dxOffset);
    for (quint16 g : glyphs)
        records.u16(g);
    for (int i = 0; i < glyphs.size(); ++i)
        records.u32(12);
    records.u32(14).u32(20).u32(0).u32(16).u32(20);
    const quint32 headerSize = 108;
    Bytes header;
    header.u32(1).u32(headerSize).i32(0).i32(0).i32(99).i32(49).i32(0).i32(0).i32(2646).i32(1323);
    // Five records: the header, the font, its selection, the text and the end record.
    header.u32(0x464D4520).u32(0x10000).u32(quint32(headerSize + records.size())).u32(5);
    header.u16(2).u16(0).u32(0).u32(0).u32(0).i32(960).i32(480).i32(254).i32(127);
    header.u32(0).u32(0).u32(0).i32(254000).i32(127000);
    return header.raw(records.data()).data();
}

// Sizes count 16-bit words: two for the size field and one for the function, so a record with two
// parameters is 5 words, 10 bytes.
QByteArray wmfRecord(quint16 function, std::initializer_list<qint16> words) {
    Bytes r;
    r.u32(quint32(3 + words.size())).u16(function);
    for (qint16 w : words)
        r.i16(w);
    return r.data();
}

// Seven words: size, function, a zero, the colour and a zero.
QByteArray wmfBrush(quint32 colorref) {
    return Bytes().u32(7).u16(0x02FC).u16(0).u32(colorref).u16(0).data();
}

QByteArray wmfFile(const QByteArray& body, bool placeable) {
    Bytes header;
    // The header is 9 words. The file size in words counts these 18 bytes and the body but not the
    // placeable header, and 40 is the largest record the header claims.
    header.u16(1).u16(9).u16(0x0300).u32(quint32((18 + body.size()) / 2)).u16(2).u32(40).u16(0);
    if (!placeable)
        return header.raw(body).data();
    Bytes placeableHeader;
    placeableHeader.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(100).i16(50).u16(96).u32(0);
    const QByteArray checked = placeableHeader.data();
    quint16 checksum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, which hold the bounds 0, 0, 100,
    // 50 and 96 units per inch.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(checked.constData() + 2 * i);
    placeableHeader.u16(checksum);
    return placeableHeader.raw(header.data()).raw(body).data();
}

// Old-style metafile, placeable, 100 x 50 units at 96 units per inch: red and blue halves.
QByteArray wmfFile() {
    // After the 22-byte placeable header and the 18-byte header the records start at 40 and the
    // end record at 132, so the file is 138 bytes and its size field holds 58 words; the offsets
    // in badInput follow this layout.
    QByteArray body;
    body += wmfRecord(0x020B, {0, 0});    // window origin
    body += wmfRecord(0x020C, {50, 100}); // window extent (y, x)
    body += wmfBrush(0x000000FF);
    body += wmfRecord(0x012D, {0});
    body += wmfRecord(0x041B, {50, 50, 0, 0}); // rectangle bottom, right, top, left
    body += wmfBrush(0x00FF0000);
    body += wmfRecord(0x012D, {1});
    body += wmfRecord(0x041B, {50, 100, 0, 50});
    body += wmfRecord(0x0000, {});
    return wmfFile(body, true);
}

// A metafile whose text holds characters of code page 1250 and XML's special characters.
QByteArray wmfWithCzechText() {
    QByteArray body;
    body += wmfRecord(0x020B, {0, 0});
    body += wmfRecord(0x020C, {50, 100});
    QByteArray face("Arial");
    face.resize(32, '\0');
    // 28 words: five 16-bit fields, 8 single-byte fields and the 32-byte face name.
    body += Bytes()
                .u32(3 + 9 + 16)
                .u16(0x02FB)
                .i16(-20)
                .i16(0)
                .i16(0)
                .i16(0)
                .i16(700)
                .raw(QByteArray("\0\0\0\xEE\0\0\0\0", 8))
                .raw(face)
                .data();
    body += wmfRecord(0x012D, {0});
    const QByteArray text("\xC8"
                          "ep <&> \xE8"
                          "aj",
                          12); // "Čep <&> čaj" in code page 1250
    // 12 words: the length 12, the 12 text bytes as 6 words, and two 16-bit coordinates.
    body += Bytes().u32(3 + 1 + 6 + 2).u16(0x0521).i16(12).raw(text).i16(10).i16(5).data();
    body += wmfRecord(0x0000, {});
    // Written without the placeable header.
    return wmfFile(body, false);
}

// An 8-bit run-length coded bitmap whose data ends at once: all pixels of colour 0. Small
// whatever its size.
QByteArray rleBitmap(qint32 width, qint32 height) {
    Bytes palette;
    // 256 grey entries, i times 0x010101, take 1024 bytes, so the pixels start at 14 + 40 + 1024 =
    // 1078 and the whole file is 1080 bytes.
    for (int i = 0; i < 256; ++i)
        palette.u32(quint32(i * 0x010101));
    const QByteArray pixels("\0\1", 2); // end of bitmap
    const quint32 offset = 14 + 40 + quint32(palette.size());
    Bytes file;
    file.raw("BM").u32(offset + quint32(pixels.size())).u32(0).u32(offset);
    // The image size field holds the 2 data bytes, whatever width and height claim.
    file.u32(40).i32(width).i32(height).u16(1).u16(8).u32(1 /* RLE8 */).u32(quint32(pixels.size()));
    file.i32(3780).i32(3780).u32(256).u32(0);
    return file.raw(palette.data()).raw(pixels).data();
}

QByteArray fixture(const char* name) {
    // QFINDTESTDATA looks for the file beside the test's sources or binary; a missing one ends the
    // run.
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

// Any name not listed, "wmf" included, gives the placeable WMF.
QByteArray formatBytes(const QString& format) {
    if (format == QLatin1String("bmp"))
        return bitmapFile();
    if (format == QLatin1String("jpeg"))
        return jpegFile();
    if (format == QLatin1String("ico"))
        return iconFile();
    if (format == QLatin1String("emf"))
        return emfFile();
    if (format == QLatin1String("emf described")) { // the header ends with the writer's description
        QByteArray text;
        for (const char c : QByteArray("Ravelund\0Obal\0\0\0", 16)) // 32 bytes: the header stays whole words
            text += QByteArray(1, c) + QByteArray(1, '\0');
        QByteArray bytes = emfFile();
        // Put right after the 108-byte header, the 32 bytes keep the records on whole words. The
        // patches then set the header size to 140, the byte total to the new length, the
        // description to 16 characters and its offset to 108.
        bytes.insert(108, text);
        for (const auto& [offset, value] : {std::pair{4, 108 + text.size()}, std::pair{48, qsizetype(bytes.size())},
                                            std::pair{60, text.size() / 2}, std::pair{64, qsizetype(108)}})
            qToLittleEndian(quint32(value), bytes.data() + offset);
        return bytes;
    }
    if (format == QLatin1String("emf+")) { // EMF+ records and a public comment, as Office writes them
        // 24 bytes: type 70, size 24, data size 12 and three dwords; the count of 2 covers this
        // record and the EMF+ comment.
        const QByteArray publicComment =
            Bytes().u32(70).u32(24).u32(12).u32(0x43494447).u32(0x40000004).u32(0).data();
        return emfFile(emfPlusComment(emfPlusHeader()) + publicComment, 2);
    }
    return wmfFile();
}

// Compares red, green and blue only; alpha is ignored.
bool near(QColor a, QColor b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(QColor c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Draws the picture over a yellow ground of the target's size.
QImage drawn(const Picture& picture, QSize size, bool transparent, bool smooth = false) {
    // Yellow shows wherever the picture leaves the ground uncovered.
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::yellow);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), transparent);
    return canvas;
}

// Takes the bytes by value, so the fixture it came from stays intact.
QByteArray withDword(QByteArray bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// Changes the height and width of a JPEG's start-of-frame segment.
QByteArray withJpegSize(QByteArray bytes, quint16 width, quint16 height) {
    // Searches for the baseline start-of-frame marker; after the marker come a 2-byte length and a
    // 1-byte precision, so the big-endian height sits at +5 and the width at +7.
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    if (sof < 0)
        qFatal("no baseline frame in the JPEG fixture");
    qToBigEndian(height, bytes.data() + sof + 5);
    qToBigEndian(width, bytes.data() + sof + 7);
    return bytes;
}

// Used by probeOrderDecidesStoredType.
const QStringList kProbeOrder{"bmp", "gif", "dib", "jpg", "ico", "emf", "wmf"};

} // namespace

// Qt Test cases; each _data slot feeds rows to the slot of its name.
class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void decodeByExtension_data();
    void decodeByExtension();
    void probeOrderDecidesStoredType_data();
    void probeOrderDecidesStoredType();
    void decodedContent_data();
    void decodedContent();
    void encodedBytesKeptAndSaved_data();
    void encodedBytesKeptAndSaved();
    void loadChoosesDecoderBySuffix_data();
    void loadChoosesDecoderBySuffix();
    void fileErrors();
    void iconUsesLargestImage();
    void cmykJpegShowsItsColours();
    void metafileTextInCodePage1250();
    void metafileGlyphTextLeavesFontsWorking();
    void greyConversionStoresLuminance_data();
    void greyConversionStoresLuminance();
    void greyConversionRefusesOtherKinds_data();
    void greyConversionRefusesOtherKinds();
    void transparentDrawing_data();
    void transparentDrawing();
    void largePictureOnScreenIsSmoothlyScaled();
    void largePictureRecordedInFull();
    void printedInFull_data();
    void printedInFull();
    void badInput_data();
    void badInput();
    void hostileMetafileTakesNoMemory();
    void convertersRunOutsideTheDesigner();
    void converterFaultsStayInTheConverter_data();
    void converterFaultsStayInTheConverter();
    void shippedDefaultPictures_data();
    void shippedDefaultPictures();
};

void PictureTest::decodeByExtension_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<PictureKind>("kind");

    // acceptedBy lists the extensions a format decodes under, where the empty string means by
    // content; both metafile kinds decode under either metafile extension.
    struct Format {
        const char* name;
        PictureKind kind;
        QStringList acceptedBy;
    };
    const QList<Format> formats{
        {"bmp", PictureKind::Bitmap, {"bmp", "BMP", ""}},
        {"jpeg", PictureKind::Jpeg, {"jpg", "jpeg", "JPG", ""}},
        {"ico", PictureKind::Icon, {"ico", ""}},
        {"emf", PictureKind::EnhancedMetafile, {"emf", "wmf", "WMF", ""}},
        {"wmf", PictureKind::Metafile, {"emf", "wmf", "WMF", ""}},
    };
    // Each of the 5 formats is crossed with all 15 extensions, giving 75 rows. Matching is by
    // exact string, so "BMP", "JPG" and "WMF" are accepted where listed, while "gif", "dib",
    // "ERR", "png" and "tif" never decode.
    const QStringList extensions{"bmp", "BMP", "jpg", "jpeg", "JPG", "ico", "emf", "wmf",
                                 "WMF", "",    "gif", "dib",  "ERR", "png", "tif"};
    for (const Format& f : formats) {
        for (const QString& ext : extensions) {
            const bool decodes = f.acceptedBy.contains(ext);
            QTest::addRow("%s as '%s'", f.name, qPrintable(ext))
                << QString::fromLatin1(f.name) << ext << decodes << (decodes ? f.kind : PictureKind::None);
        }
    }
}

void PictureTest::decodeByExtension() {
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QFETCH(bool, decodes);
    QFETCH(PictureKind, kind);

    QString error;
    // The extension picks the decoder; an empty one leaves the choice to the content.
    const Picture picture = Picture::decode(formatBytes(format), extension, &error);
    QCOMPARE(picture.isNull(), !decodes);
    QCOMPARE(picture.kind(), kind);
    if (decodes) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Icons are 32 x 32 because iconFile scales the picture to that size.
        QCOMPARE(picture.size(), format == QLatin1String("ico") ? QSize(32, 32) : QSize(100, 50));
    } else {
        QVERIFY(!error.isEmpty());
    }
}

void PictureTest::probeOrderDecidesStoredType_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("storedType");
    // The EMF also decodes under "wmf", which comes after "emf" in kProbeOrder, so "wmf" is stored
    // for it.
    QTest::newRow("bitmap") << "bmp"
                            << "bmp";
    QTest::newRow("jpeg") << "jpeg"
                          << "jpg";
    QTest::newRow("icon") << "ico"
                          << "ico";
    QTest::newRow("enhanced metafile") << "emf"
                                       << "wmf";
    QTest::newRow("old-style metafile") << "wmf"
                                        << "wmf";
}

// The project reader tries the extensions in this order when a side file's type is lost; the
// last one that decodes is stored.
void PictureTest::probeOrderDecidesStoredType() {
    QFETCH(QString, format);
    QFETCH(QString, storedType);
    const QByteArray bytes = formatBytes(format);
    QString lastSuccess;
    // Every extension is tried, so a later success overwrites an earlier one.
    for (const QString& ext : kProbeOrder) {
        if (!Picture::decode(bytes, ext).isNull())
            lastSuccess = ext;
    }
    QCOMPARE(lastSuccess, storedType);
}

void PictureTest::decodedContent_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("bitmap") << "bmp" << 0;
    // JPEG is lossy, so its colours get a tolerance of 8.
    QTest::newRow("jpeg") << "jpeg" << 8;
    QTest::newRow("enhanced metafile") << "emf" << 0;
    QTest::newRow("enhanced metafile with comments") << "emf+" << 0;
    QTest::newRow("enhanced metafile with a description") << "emf described" << 0;
    QTest::newRow("old-style metafile") << "wmf" << 0;
}

// Each format shows the red and the blue half, both as pixels and when drawn stretched.
void PictureTest::decodedContent() {
    QFETCH(QString, format);
    QFETCH(int, tolerance);
    QString error;
    const Picture picture = Picture::decode(formatBytes(format), QString(), &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    const QImage pixels = picture.image();
    QCOMPARE(pixels.size(), QSize(100, 50));
    // 300 x 100 stretches by 3 across and 2 down, mapping the sample points (20, 25) and (80, 25)
    // to (60, 50) and (240, 50), still inside each half.
    const QImage stretched = drawn(picture, QSize(300, 100), false);
    const struct {
        QImage image;
        QPoint left, right;
    } views[] = {{pixels, {20, 25}, {80, 25}}, {stretched, {60, 50}, {240, 50}}};
    for (const auto& view : views) {
        const QColor left = view.image.pixelColor(view.left);
        const QColor right = view.image.pixelColor(view.right);
        QVERIFY2(near(left, kRed, tolerance), qPrintable(describe(left)));
        QVERIFY2(near(right, kBlue, tolerance), qPrintable(describe(right)));
    }
}

void PictureTest::encodedBytesKeptAndSaved_data() {
    QTest::addColumn<QString>("format");
    for (const char* f : {"bmp", "jpeg", "ico", "emf", "wmf"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void PictureTest::encodedBytesKeptAndSaved() {
    QFETCH(QString, format);
    const QByteArray bytes = formatBytes(format);
    const Picture picture = Picture::decode(bytes, QString());
    QVERIFY(!picture.isNull());
    // encoded() must return the very bytes that were decoded, not a re-encoding.
    QCOMPARE(picture.encoded(), bytes);

    // The side file's name is arbitrary; save must write back exactly the bytes decoded.
    const QString path = QDir::current().filePath(QStringLiteral("side.im1"));
    QVERIFY(picture.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void PictureTest::loadChoosesDecoderBySuffix_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("jpeg named .jpeg") << "jpeg"
                                      << "photo.jpeg" << true;
    // With no dot the name carries no suffix, so the content decides.
    QTest::newRow("type without dot: by content") << "jpeg"
                                                  << "Cestajpeg" << true;
    // The suffix picks the JPEG decoder, which refuses bitmap bytes.
    QTest::newRow("bitmap named .JPG") << "bmp"
                                       << "photo.JPG" << false;
    QTest::newRow("bitmap under the default picture's own name") << "bmp"
                                                                 << "default.imd" << false;
    QTest::newRow("bitmap renamed for loading") << "bmp"
                                                << "default.bmp" << true;
    // The dot in the folder name is not taken for a suffix, and the EMF decodes under ".wmf".
    QTest::newRow("metafile in a dotted folder") << "emf"
                                                 << "my.pictures/logo.wmf" << true;
}

void PictureTest::loadChoosesDecoderBySuffix() {
    QFETCH(QString, format);
    QFETCH(QString, fileName);
    QFETCH(bool, decodes);
    const QString path = QDir::current().filePath(fileName);
    // Creates the dotted folder the last row needs.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(formatBytes(format));
    file.close();
    QString error;
    QCOMPARE(!Picture::load(path, &error).isNull(), decodes);
    // An error text appears exactly when loading fails.
    QCOMPARE(error.isEmpty(), decodes);
}

void PictureTest::fileErrors() {
    QString error;
    // A missing file and a folder that does not exist each give a Czech message, checked by a
    // fragment of it.
    QVERIFY(Picture::load(QDir::current().filePath(QStringLiteral("missing.jpg")), &error).isNull());
    QVERIFY2(error.contains(QStringLiteral("nelze otevřít")), qPrintable(error));

    const Picture picture = Picture::decode(bitmapFile(), QStringLiteral("bmp"));
    QVERIFY(!picture.save(QDir::current().filePath(QStringLiteral("no-folder/side.im2")), &error));
    QVERIFY2(error.contains(QStringLiteral("nelze zapsat")), qPrintable(error));

    // A null picture does not wipe out a side file that is there.
    const QString existing = QDir::current().filePath(QStringLiteral("kept.im2"));
    QVERIFY(picture.save(existing));
    // Saving a null picture fails and leaves the file from the earlier save as it was.
    QVERIFY(!Picture().save(existing));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), picture.encoded());
}

void PictureTest::iconUsesLargestImage() {
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::green);
    // The 16 x 16 green image comes first and the 48 x 48 one second; the larger one must be
    // chosen although it is listed second, and (5, 24) lies in its red half.
    const QByteArray icon = mergeIcons({iconFile(small), iconFile(redBlueImage().scaled(48, 48))});
    const Picture picture = Picture::decode(icon, QStringLiteral("ico"));
    QCOMPARE(picture.kind(), PictureKind::Icon);
    QCOMPARE(picture.size(), QSize(48, 48));
    QVERIFY(near(picture.image().pixelColor(5, 24), kRed, 0));
}

void PictureTest::cmykJpegShowsItsColours() {
    QFile file(QFINDTESTDATA("fixtures/cmyk-red-blue.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Picture picture = Picture::decode(file.readAll(), QStringLiteral("jpg"));
    QCOMPARE(picture.kind(), PictureKind::Jpeg);
    // The fixture's two halves hold (2, 4) and (13, 4); converting CMYK to RGB moves the colours,
    // hence the tolerance of 40.
    const QColor left = picture.image().pixelColor(2, 4);
    const QColor right = picture.image().pixelColor(13, 4);
    QVERIFY2(near(left, kRed, 40), qPrintable(describe(left)));
    QVERIFY2(near(right, kBlue, 40), qPrintable(describe(right)));

    // libjpeg has no grey output for CMYK; the conversion goes through the shown colours.
    const Picture grey = convertToGrey(picture);
    QCOMPARE(grey.kind(), PictureKind::Jpeg);
    // Compared, within 4, with the luminance of the colours as decoded, not with that of pure red.
    QVERIFY(qAbs(qGray(grey.image().pixel(2, 4)) -
                 qRound(0.299 * left.red() + 0.587 * left.green() + 0.114 * left.blue())) <= 4);
}

void PictureTest::metafileTextInCodePage1250() {
    QString error;
    const Picture picture = Picture::decode(wmfWithCzechText(), QStringLiteral("wmf"), &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    // Some ink lands on the transparent ground: the text was drawn.
    const QImage pixels = picture.image();
    bool inked = false;
    // The ground is transparent, so any pixel with alpha above 0 is ink.
    for (int y = 0; y < pixels.height() && !inked; ++y)
        for (int x = 0; x < pixels.width() && !inked; ++x)
            inked = qAlpha(pixels.pixel(x, y)) > 0;
    QVERIFY(inked);
}

// Converting glyph-index text looks the font up through fontconfig, which Qt shares; the
// program must survive it with its own text drawing intact.
void PictureTest::metafileGlyphTextLeavesFontsWorking() {
    const auto text = [] {
        QImage canvas(200, 60, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Characters the font lacks make Qt keep fontconfig's fallback lists.
        painter.setFont(QFont(QStringLiteral("Arial"), 24));
        painter.drawText(canvas.rect(), Qt::AlignCenter, QStringLiteral("Čárový kód 漢字"));
        return canvas;
    };
    const QImage before = text(); // Qt has its fonts from fontconfig now

    // Three rounds, so that a fault showing only after repeated conversions is caught.
    for (int round = 0; round < 3; ++round) {
        QString error;
        const Picture picture = Picture::decode(emfWithGlyphIndexText(), QStringLiteral("emf"), &error);
        QVERIFY2(!picture.isNull(), qPrintable(error));
        drawn(picture, QSize(200, 100), false);
        // A pixel-identical result shows that Qt's own text drawing is unchanged.
        QCOMPARE(text(), before);
    }
}

void PictureTest::greyConversionStoresLuminance_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QColor>("colour");
    // For orange (240, 130, 20) the expected grey is 71.76 + 76.31 + 2.28 = 150.35, rounded to
    // 150.
    const QList<QPair<const char*, QColor>> colours{
        {"red", QColor(255, 0, 0)},       {"green", QColor(0, 255, 0)},   {"blue", QColor(0, 0, 255)},
        {"white", QColor(255, 255, 255)}, {"black", QColor(0, 0, 0)},     {"orange", QColor(240, 130, 20)},
        {"teal", QColor(20, 120, 130)},   {"pale", QColor(200, 190, 230)}};
    for (const char* format : {"bmp", "jpeg"})
        for (const auto& [name, colour] : colours)
            QTest::addRow("%s %s", format, name) << QString::fromLatin1(format) << colour;
}

// The grey value is the JPEG's Y component: 0.299 R + 0.587 G + 0.114 B.
void PictureTest::greyConversionStoresLuminance() {
    QFETCH(QString, format);
    QFETCH(QColor, colour);
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(colour);
    // Columns 32 to 63 are white, so (12, 16) samples the colour half and (50, 16) the white half.
    QPainter(&image).fillRect(32, 0, 32, 32, Qt::white);
    const QByteArray bytes =
        format == QLatin1String("bmp") ? encodeWithQt(image, "BMP") : encodeWithQt(image, "JPG", 100);
    const Picture source = Picture::decode(bytes, QString());
    QVERIFY(!source.isNull());

    QString error;
    const Picture grey = convertToGrey(source, &error);
    QVERIFY2(!grey.isNull(), qPrintable(error));
    QCOMPARE(grey.kind(), PictureKind::Jpeg);
    QCOMPARE(grey.size(), source.size());
    // The JPEG start-of-image marker followed by the first byte of the next marker.
    QVERIFY(grey.encoded().startsWith("\xFF\xD8\xFF"));

    const int expected = qRound(0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue());
    const QColor seen = grey.image().pixelColor(12, 16);
    QVERIFY2(qAbs(seen.red() - expected) <= 3,
             qPrintable(QStringLiteral("%1 for %2").arg(seen.red()).arg(expected)));
    // A grey result has equal channels.
    QVERIFY(seen.red() == seen.green() && seen.green() == seen.blue());
    QVERIFY(qAbs(grey.image().pixelColor(50, 16).red() - 255) <= 2);
}

void PictureTest::greyConversionRefusesOtherKinds_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("icon") << "ico";
    QTest::newRow("enhanced metafile") << "emf";
    QTest::newRow("old-style metafile") << "wmf";
    QTest::newRow("no picture") << "";
}

void PictureTest::greyConversionRefusesOtherKinds() {
    QFETCH(QString, format);
    // An empty format gives a null picture, which must get the same message.
    const Picture source = format.isEmpty() ? Picture() : Picture::decode(formatBytes(format), QString());
    QString error;
    QVERIFY(convertToGrey(source, &error).isNull());
    QCOMPARE(error, QStringLiteral("Tento obrázek není typu BMP ani JPG, nelze provést !"));
}

void PictureTest::transparentDrawing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("background"); // where the picture has its bottom-left colour
    QTest::addColumn<QColor>("figure");     // the green square in the middle
    QTest::addColumn<QColor>("otherInk");   // a black dot elsewhere
    QTest::addColumn<int>("tolerance");

    // Magenta ground (also the bottom-left pixel), a green square and a black dot.
    QImage image(40, 40, QImage::Format_RGB32);
    // The magenta ground is also the bottom-left pixel, sampled at (3, 37).
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.fillRect(10, 10, 20, 20, Qt::green);
    painter.fillRect(34, 4, 4, 4, Qt::black);
    painter.end();
    const QByteArray bitmap = encodeWithQt(image, "BMP");
    const QByteArray jpeg = encodeWithQt(image, "JPG", 100);

    // Two colours: black ground (also the bottom-left pixel), a white square, a white dot.
    QImage mono(40, 40, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.fill(0);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            mono.setPixel(x, y, 1);
    for (int y = 4; y < 8; ++y)
        for (int x = 34; x < 38; ++x)
            mono.setPixel(x, y, 1);
    const QByteArray monoBitmap = encodeWithQt(mono, "BMP");
    // Offset 28 holds the bits per pixel; the row needs Qt to have written a 1-bit bitmap.
    if (monoBitmap.at(28) != 1)
        qFatal("the two-colour fixture is not a 1-bit bitmap");

    const QColor yellow(Qt::yellow);
    // With transparency, the bitmap's bottom-left colour gives way to the yellow ground. The JPEG
    // ignores transparency, within 12. The two-colour bitmap keeps its black ground and loses its
    // white parts instead.
    QTest::newRow("bitmap opaque") << bitmap << false << QColor(Qt::magenta) << QColor(Qt::green)
                                   << QColor(Qt::black) << 0;
    QTest::newRow("bitmap transparent")
        << bitmap << true << yellow << QColor(Qt::green) << QColor(Qt::black) << 0;
    QTest::newRow("jpeg ignores transparency")
        << jpeg << true << QColor(Qt::magenta) << QColor(Qt::green) << QColor(Qt::black) << 12;
    QTest::newRow("two-colour bitmap leaves out white")
        << monoBitmap << true << QColor(Qt::black) << yellow << yellow << 0;
}

void PictureTest::transparentDrawing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, transparent);
    QFETCH(QColor, background);
    QFETCH(QColor, figure);
    QFETCH(QColor, otherInk);
    QFETCH(int, tolerance);
    const Picture picture = Picture::decode(bytes, QString());
    QVERIFY(!picture.isNull());
    // Own size, stretched, and shrunk far enough to be drawn from a scaled screen copy when
    // smooth.
    for (const QSize size : {QSize(40, 40), QSize(120, 80), QSize(16, 16)}) {
        // Each size is drawn both with and without smooth scaling.
        for (const bool smooth : {false, true}) {
            const QImage canvas = drawn(picture, size, transparent, smooth);
            // Converts the picture's 40-pixel coordinates to the canvas, so at(3, 37) on 120 x 80
            // reads pixel (9, 74).
            const auto at = [&](double x, double y) {
                return canvas.pixelColor(int(x * size.width() / 40), int(y * size.height() / 40));
            };
            QVERIFY2(near(at(3, 37), background, tolerance), qPrintable(describe(at(3, 37))));
            QVERIFY2(near(at(20, 20), figure, tolerance), qPrintable(describe(at(20, 20))));
            // On 16 x 16 the 4-pixel dot shrinks to 1.6 pixels, too small to sample, so it is
            // checked at 40 and 120 wide only.
            if (size.width() >= 40)
                QVERIFY2(near(at(36, 6), otherInk, tolerance), qPrintable(describe(at(36, 6))));
        }
    }
}

// 1000 x 1000 pixels alternating black and white.
QImage checkerboard() {
    QImage board(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(board.scanLine(y));
        // (x + y) % 2 alternates along rows and columns, so every pair of neighbours differs.
        for (int x = 0; x < board.width(); ++x)
            line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return board;
}

// A fine checkerboard shrunk ten times smoothly on screen comes out as even grey: the screen
// copy is averaged, not sampled.
void PictureTest::largePictureOnScreenIsSmoothlyScaled() {
    const QImage board = checkerboard();
    const Picture picture = Picture::decode(encodeWithQt(board, "BMP"), QStringLiteral("bmp"));
    // The second round draws from the copy the first one kept.
    for (int round = 0; round < 2; ++round) { // the second round draws from the kept copy
        const QImage canvas = drawn(picture, QSize(100, 100), false, true);
        // An averaged copy comes out near 128, within 8, whereas sampling would give 0 or 255.
        for (const QPoint p : {QPoint(10, 10), QPoint(50, 73), QPoint(99, 99)})
            QVERIFY2(qAbs(qGray(canvas.pixel(p)) - 128) <= 8,
                     qPrintable(QString::number(qGray(canvas.pixel(p)))));
    }
}

// Drawing recorded for a printer keeps every pixel: replayed ten times larger, the
// checkerboard is still there pixel for pixel.
void PictureTest::largePictureRecordedInFull() {
    const QImage board = checkerboard();
    const Picture picture = Picture::decode(encodeWithQt(board, "BMP"), QStringLiteral("bmp"));
    // A 100 x 100 screen copy now exists.
    drawn(picture, QSize(100, 100), false, true); // a screen copy exists; the recording must not use it
    QPicture recording;
    {
        QPainter painter(&recording);
        picture.draw(painter, QRectF(0, 0, 100, 100));
    }
    QImage replayed(1000, 1000, QImage::Format_RGB32);
    // Red shows wherever the replay leaves pixels undrawn.
    replayed.fill(Qt::red);
    QPainter painter(&replayed);
    painter.scale(10, 10);
    painter.drawPicture(0, 0, recording);
    painter.end();
    // Horizontal neighbours differ in the board, while a 100 x 100 copy replayed ten times larger
    // would give them the same colour.
    for (const QPoint p : {QPoint(100, 100), QPoint(101, 100), QPoint(500, 733), QPoint(501, 733)})
        QCOMPARE(replayed.pixel(p), board.pixel(p));
}

void PictureTest::printedInFull_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("embeddedImage"); // empty: drawn as vectors, no image at all
    QImage photo(1000, 800, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // "/Width 1000" is looked for as the sign that the image went into the PDF at its full 1000
    // pixels, not as a smaller screen copy.
    QTest::newRow("large bitmap") << encodeWithQt(photo, "BMP") << QByteArray("/Width 1000");
    QTest::newRow("large jpeg") << encodeWithQt(photo, "JPG", 90) << QByteArray("/Width 1000");
    QTest::newRow("enhanced metafile") << emfFile() << QByteArray();
    QTest::newRow("old-style metafile") << wmfFile() << QByteArray();
}

// Printing after the picture was shown on screen: the printer gets the picture itself, not the
// screen copy.
void PictureTest::printedInFull() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, embeddedImage);
    const Picture picture = Picture::decode(bytes, QString());
    QVERIFY(!picture.isNull());
    // Drawn once on screen first, so a screen copy exists before printing.
    drawn(picture, QSize(100, 80), false, true);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(96);
        QPainter painter(&writer);
        picture.draw(painter, QRectF(0, 0, 100, 80));
    }
    // An empty expectation means no image object may appear, so metafiles must print as vectors.
    if (embeddedImage.isEmpty())
        QVERIFY(!pdf.contains("/Subtype /Image"));
    else
        QVERIFY(pdf.contains(embeddedImage));
}

void PictureTest::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("messageStart");

    const QString notPicture = QStringLiteral("Soubor není platný obrázek");
    const QString damaged = QStringLiteral("Obrázek je poškozený");
    const QString tooLarge = QStringLiteral("Obrázek je příliš velký");
    const QByteArray bitmap = bitmapFile();
    const QByteArray jpeg = jpegFile();
    const QByteArray emf = emfFile();
    const QByteArray wmf = wmfFile();
    // A fixed formula gives the same 4096 bytes on every run.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);

    // Empty or random input is not recognised as any picture, whether by extension or by content.
    QTest::newRow("empty as bmp") << QByteArray() << "bmp" << notPicture;
    QTest::newRow("empty by content") << QByteArray() << "" << notPicture;
    QTest::newRow("garbage as jpg") << garbage << "jpg" << notPicture;
    QTest::newRow("garbage by content") << garbage << "" << notPicture;
    QTest::newRow("text as wmf") << QByteArray("hello, this is no metafile at all") << "wmf" << notPicture;
    QTest::newRow("only BM") << QByteArray("BM") << "bmp" << notPicture;
    // 54 bytes: the 14-byte file header and the 40-byte info header, without pixels.
    QTest::newRow("bitmap header only") << bitmap.left(54) << "bmp" << damaged;
    QTest::newRow("bitmap cut in half") << bitmap.left(bitmap.size() / 2) << "bmp" << damaged;
    // Width at offset 18 and height at 22 are set to 0.
    QTest::newRow("bitmap 0 x 0") << withDword(withDword(bitmap.left(54), 18, 0), 22, 0) << "bmp"
                                  << QStringLiteral("Obrázek nemá žádné body");
    QTest::newRow("bitmap 100000 x 100000")
        << withDword(withDword(bitmap, 18, 100000), 22, 100000) << "bmp" << tooLarge;
    // 20000 x 20000 is refused for its missing data, while the run-length coded 9000 x 9000 below,
    // a 1080-byte file, is refused for its size.
    QTest::newRow("bitmap 20000 x 20000, data for 100 x 50")
        << withDword(withDword(bitmap, 18, 20000), 22, 20000) << "bmp" << damaged;
    QTest::newRow("bitmap 9000 x 9000, run-length coded") << rleBitmap(9000, 9000) << "bmp" << tooLarge;
    QTest::newRow("bitmap 0 x 0, run-length coded")
        << rleBitmap(0, 0) << "bmp" << QStringLiteral("Obrázek nemá žádné body");
    // Start and end markers with nothing between them.
    QTest::newRow("jpeg markers only") << QByteArray("\xFF\xD8\xFF\xD9", 4) << "jpg" << damaged;
    QTest::newRow("jpeg cut in half") << jpeg.left(jpeg.size() / 2) << "jpg" << damaged;
    // Cut just after the start-of-scan marker.
    QTest::newRow("jpeg cut after header") << jpeg.left(jpeg.indexOf("\xFF\xDA") + 2) << "jpg" << damaged;
    QTest::newRow("jpeg 0 x 0") << withJpegSize(jpeg, 0, 0) << "jpg" << damaged;
    QTest::newRow("jpeg 65000 x 65000") << withJpegSize(jpeg, 65000, 65000) << "jpg" << tooLarge;
    // Uses the "jpeg" extension rather than "jpg".
    QTest::newRow("jpeg 10000 x 10000, data for 100 x 50")
        << withJpegSize(jpeg, 10000, 10000) << "jpeg" << damaged;
    QTest::newRow("jpeg garbage after start") << QByteArray("\xFF\xD8\xFF", 3) + garbage << "jpg" << damaged;
    // An image count of 0 followed by 32 zero bytes.
    QTest::newRow("icon without images")
        << Bytes().u16(0).u16(1).u16(0).raw(QByteArray(32, '\0')).data() << "ico" << notPicture;
    // One entry of eight 0x10 bytes that claims 1000 bytes at offset 99999, in a file of 22 bytes.
    QTest::newRow("icon entries pointing nowhere")
        << Bytes().u16(0).u16(1).u16(1).raw(QByteArray(8, '\x10')).u32(1000).u32(99999).data() << "ico"
        << damaged;
    QTest::newRow("emf header only") << emf.left(108) << "emf" << damaged;
    QTest::newRow("emf cut in half") << emf.left(emf.size() / 2) << "emf" << damaged;
    // Bounds right (16) and bottom (20) are set to -1 and frame right (32) to 0.
    QTest::newRow("emf without a frame or bounds")
        << withDword(withDword(withDword(emf, 16, quint32(-1)), 32, 0), 20, quint32(-1)) << "emf"
        << QStringLiteral("Metasoubor nemá platný rozměr");
    // 3000000 hundredths of a millimetre at frame right and bottom make 30 m.
    QTest::newRow("emf with a frame of 30 metres")
        << withDword(withDword(emf, 32, 3000000), 36, 3000000) << "emf" << tooLarge;
    QTest::newRow("emf with garbage records") << emf.left(108) + garbage << "emf" << damaged;
    // Offsets 10, 12 and 14 fall in the placeable header, ahead of the 18-byte header.
    QByteArray hugeWmf = wmf;
    qToLittleEndian<quint16>(30000, hugeWmf.data() + 10); // right
    qToLittleEndian<quint16>(30000, hugeWmf.data() + 12); // bottom
    qToLittleEndian<quint16>(1, hugeWmf.data() + 14);     // units per inch
    // 30000 units at 1 unit per inch are 30000 inches.
    QTest::newRow("wmf of 30000 inches") << hugeWmf << "wmf" << tooLarge;
    // 40 bytes: the placeable header and the header, without records.
    QTest::newRow("wmf header only") << wmf.left(22 + 18) << "wmf" << damaged;
    QTest::newRow("wmf cut in half") << wmf.left(wmf.size() / 2) << "wmf" << damaged;
    QTest::newRow("wmf with garbage records") << wmf.left(22 + 18) + garbage << "wmf" << damaged;
    QTest::newRow("unknown extension") << bitmap << "gif" << QStringLiteral("Obrázky s příponou „.gif“");

    // Every record of a metafile is checked before a converter sees it. Records of the test's
    // EMF: header 0-107, brush 108, selections 132 and 144, rectangle 156, ..., end 240-259.
    QTest::newRow("emf record length not a multiple of 4") << withDword(emf, 112, 22) << "emf" << damaged;
    // In the first brush record, 108 holds the type and 112 the size. A size of 22 is no multiple
    // of 4, and 4 is shorter than the 8 bytes of type and size.
    QTest::newRow("emf record shorter than its header") << withDword(emf, 112, 4) << "emf" << damaged;
    QTest::newRow("emf record of unknown type") << withDword(emf, 108, 200) << "emf" << damaged;
    // 244 is the end record's size; 24 runs 4 bytes past the 260-byte file.
    QTest::newRow("emf record reaching past the end") << withDword(emf, 244, 24) << "emf" << damaged;
    // Cut at 240 with the byte total at 48 set to 240, so the file agrees with itself except that
    // the end record is absent.
    QTest::newRow("emf without its end record") << withDword(emf.left(240), 48, 240) << "emf" << damaged;
    // The comment claims 8 data bytes in a 16-byte record, which would need 12 + 8 = 20.
    QTest::newRow("emf comment longer than its record")
        << emfFile(Bytes().u32(70).u32(16).u32(8).u32(0).data(), 1) << "emf" << damaged;
    // A size of 32 against the 28 bytes that follow.
    QTest::newRow("emf+ record longer than its comment")
        << emfFile(emfPlusComment(emfPlusHeader(32, 16)), 1) << "emf" << damaged;
    // A size of 28 with 20 data bytes would need 12 + 20 = 32.
    QTest::newRow("emf+ record with more data than it holds")
        << emfFile(emfPlusComment(emfPlusHeader(28, 20)), 1) << "emf" << damaged;
    // 6 bytes are shorter than the 12-byte record header.
    QTest::newRow("emf+ record of 6 bytes") << emfFile(emfPlusComment(emfPlusHeader(6, 0)), 1) << "emf" << damaged;
    // 516 bytes: an EMF+ comment whose data length and last EMF+ record reach past the end of
    // the file; libemf2svg read beyond its buffer.
    QTest::newRow("emf+ comment reaching past the end (fixture)")
        << fixture("emfplus-comment-past-end.emf") << "emf" << damaged;
    // 128 bytes, found by fuzzing: the header's description text (99 characters at offset 128)
    // lies past the end of the file; libemf2svg's header conversion read beyond its buffer.
    QTest::newRow("emf description past the end (fixture)")
        << fixture("emf-description-past-end.emf") << "emf" << damaged;
    // A 12-character description starting at offset 88, within the 108 header bytes.
    QTest::newRow("emf description outside its header")
        << withDword(withDword(emf, 60, 12), 64, 88) << "emf" << damaged;
    // A description length of 0 with its offset at the last two bytes of the file.
    QTest::newRow("emf description without its end")
        << withDword(withDword(emf, 60, 0), 64, quint32(emf.size() - 2)) << "emf" << damaged;
    // 2^20 + 1 background-mode records of 12 bytes, about 12 MB; the count passed keeps the header
    // consistent, so only their number sets the file apart.
    QByteArray manyRecords;
    for (int i = 0; i <= 1 << 20; ++i)
        manyRecords += Bytes().u32(18).u32(12).u32(1).data(); // background mode
    QTest::newRow("emf of a million records") << emfFile(manyRecords, (1 << 20) + 1) << "emf" << damaged;

    // The test's WMF: placeable header 0-21, header 22-39 (size in words at 28, largest record
    // at 34), window origin 40, extent 50, brush 60, ..., end 132-137.
    QTest::newRow("wmf record reaching past the end") << withDword(wmf, 132, 40) << "wmf" << damaged;
    // At 132 the end record claims 40 words, running past the 138-byte file. At 40, a first record
    // of 2 words is shorter than the 3-word record header.
    QTest::newRow("wmf record shorter than its header") << withDword(wmf, 40, 2) << "wmf" << damaged;
    // 5 words is less than the 7-word brush records.
    QTest::newRow("wmf record larger than the largest record") << withDword(wmf, 34, 5) << "wmf" << damaged;
    // 70 words exceeds the file's 58.
    QTest::newRow("wmf largest record larger than the file") << withDword(wmf, 34, 70) << "wmf" << damaged;
    // 55 words is (132 - 22) / 2, the size without the end record.
    QTest::newRow("wmf without its end record") << withDword(wmf.left(132), 28, 55) << "wmf" << damaged;
    // 21 bytes: a header whose largest record is some 3.5 GB; libwmf asked for that much at once.
    QTest::newRow("wmf largest record of 3.5 GB (fixture)") << fixture("huge-largest-record.wmf") << "wmf"
                                                         << damaged;
    // 2^20 + 1 four-word records, then the end record.
    QByteArray manyWmfRecords;
    for (int i = 0; i <= 1 << 20; ++i)
        manyWmfRecords += wmfRecord(0x0102, {1}); // background mode
    manyWmfRecords += wmfRecord(0x0000, {});
    QTest::newRow("wmf of a million records") << wmfFile(manyWmfRecords, false) << "wmf" << damaged;

    // Sizes near the limits of 32 bits: refused without overflowing on the way.
    QByteArray hugeBitmap = withDword(withDword(bitmap, 18, 0x7FFFFFFF), 22, 0x80000000);
    // Width times height is about 2^62, and at 8 bytes a pixel the total passes 64 bits.
    qToLittleEndian<quint16>(64, hugeBitmap.data() + 28); // bits per pixel
    QTest::newRow("bitmap 2147483647 x -2147483648 at 64 bits") << hugeBitmap << "bmp" << tooLarge;
}

void PictureTest::badInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, extension);
    QFETCH(QString, messageStart);
    QString error;
    const Picture picture = Picture::decode(bytes, extension, &error);
    QVERIFY(picture.isNull());
    // Only the start of the message is fixed; the rest may add detail.
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
}

namespace {
// The most address space the process has had at any time, in bytes.
qint64 peakAddressSpace() {
    // Reads the kernel's status file for this process, so it works on Linux only; -1 when the file
    // cannot be read or lacks the line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The value after "VmPeak:" is in kB, hence the factor 1024.
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}
} // namespace

// A damaged metafile may make a converter library ask for gigabytes; the designer never does.
void PictureTest::hostileMetafileTakesNoMemory() {
    const qint64 before = peakAddressSpace();
    QVERIFY(before > 0);
    QString error;
    QVERIFY(Picture::decode(fixture("huge-largest-record.wmf"), QStringLiteral("wmf"), &error).isNull());
    QVERIFY2(error.startsWith(QStringLiteral("Obrázek je poškozený")), qPrintable(error));
    const qint64 grown = peakAddressSpace() - before;
    // Growth must stay under 512 MB, far below the 3.5 GB the fixture asks for.
    QVERIFY2(grown < 512LL * 1024 * 1024, qPrintable(QStringLiteral("%1 MB").arg(grown >> 20)));
}

// The converter libraries are not even loaded into the designer's process.
void PictureTest::convertersRunOutsideTheDesigner() {
    for (const char* format : {"emf", "wmf"}) {
        QString error;
        // Both converters are used before the maps are read, so a library loaded on demand would
        // show up.
        QVERIFY2(!Picture::decode(formatBytes(QLatin1String(format)), QString(), &error).isNull(), qPrintable(error));
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    // The files mapped into this process must include neither converter library.
    QVERIFY(!loaded.contains("libemf2svg"));
    QVERIFY(!loaded.contains("libwmf"));
}

void PictureTest::converterFaultsStayInTheConverter_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("a converter that works") << "answer" << true;
    QTest::newRow("crash") << "crash" << false;
    QTest::newRow("endless conversion") << "hang" << false;
    QTest::newRow("3.5 GB asked for") << "allocate" << false;
    QTest::newRow("no result") << "garbage" << false;
    QTest::newRow("no converter installed") << "" << false;
}

// Whatever the converter does, the designer goes on and reports a damaged picture (or a missing
// converter).
void PictureTest::converterFaultsStayInTheConverter() {
    QFETCH(QString, mode);
    QFETCH(bool, decodes);
    // The allocate row needs the limit on address space; where the build does not apply it, the
    // row is skipped.
    if (mode == QLatin1String("allocate") && !Metafile::limitsAddressSpace())
        QSKIP("built with AddressSanitizer, which needs the address space the limit would take away");
    Metafile::Converter converter;
    if (!mode.isEmpty()) {
        // The helper program next to the test binary misbehaves in the way its first argument
        // names.
        converter.program = QCoreApplication::applicationDirPath() + QStringLiteral("/misbehaving_converter");
        QVERIFY(QFileInfo(converter.program).isExecutable());
    }
    // Set for every row, the empty one included.
    converter.arguments = QStringList{mode};
    // Two seconds bound the endless row.
    converter.timeLimitMs = 2000;
    QString error;
    // An empty svg together with an error is what every failing mode must give back.
    const Metafile::Vector vector = Metafile::toSvg(emfFile(), Metafile::Type::Enhanced, converter, &error);
    QCOMPARE(!vector.svg.isEmpty(), decodes);
    if (decodes) {
        // The working mode answers with a picture of 10 x 10.
        QCOMPARE(vector.size, QSize(10, 10));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else if (mode.isEmpty()) {
        // With no program set the message differs from the one for a damaged picture.
        QCOMPARE(error, QStringLiteral("Obrázky typu EMF nelze v tomto systému vykreslit."));
    } else {
        QCOMPARE(error, QStringLiteral("Obrázek je poškozený nebo neúplný. (EMF)"));
    }
}

void PictureTest::shippedDefaultPictures_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::newRow("default picture") << "default.imd" << QSize(459, 456);
    QTest::newRow("default disc picture") << "Default.im6" << QSize(438, 438);
}

// The program renames them to ".bmp" for loading: they must be 24-bit bitmaps.
void PictureTest::shippedDefaultPictures() {
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    // The folder comes from the environment that the test runner sets, as the failure message
    // says.
    QVERIFY2(!TestEnvironment::shippedDataDir().isEmpty(), "RAVELUND_DATA_DIR is set by CTest");
    QFile file(QDir(TestEnvironment::shippedDataDir()).filePath(fileName));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    // Decoded under "bmp" because the program renames these files to that extension before loading
    // them.
    const Picture picture = Picture::decode(bytes, QStringLiteral("bmp"));
    QCOMPARE(picture.kind(), PictureKind::Bitmap);
    QCOMPARE(picture.size(), size);
    // Offset 28 of the file holds the bits per pixel, which must be 24.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
}

RAVELUND_TEST_MAIN(PictureTest)
#include "tst_picture.moc"
