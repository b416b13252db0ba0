#include "blur/BitmapCodec.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace zastrel {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kCoreHeaderSize = 12; // the old OS/2 header with 16-bit sizes
constexpr quint32 kUncompressed = 0;

quint16 u16(const uchar* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar* p) {
    return qFromLittleEndian<quint32>(p);
}
qint32 i32(const uchar* p) {
    return qFromLittleEndian<qint32>(p);
}

struct Header {
    quint32 pixelOffset = 0;
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: rows stored top to bottom
    quint16 bitCount = 0;
    quint32 compression = 0;
};

bool readHeader(QIODevice& device, Header& header, QString* error) {
    std::array<uchar, kFileHeaderSize + 4> start{};
    if (device.read(reinterpret_cast<char*>(start.data()), start.size()) != qint64(start.size()) ||
        start[0] != 'B' || start[1] != 'M') {
        *error = QStringLiteral("soubor je poškozený nebo neúplný");
        return false;
    }
    header.pixelOffset = u32(&start[10]);
    header.infoSize = u32(&start[14]);
    if (header.infoSize != kCoreHeaderSize && (header.infoSize < kInfoHeaderSize || header.infoSize > 4096)) {
        *error = QStringLiteral("neznámá hlavička bitmapy");
        return false;
    }
    std::vector<uchar> info(header.infoSize - 4);
    if (device.read(reinterpret_cast<char*>(info.data()), info.size()) != qint64(info.size())) {
        *error = QStringLiteral("soubor je poškozený nebo neúplný");
        return false;
    }
    if (header.infoSize == kCoreHeaderSize) {
        header.width = u16(&info[0]);
        header.height = u16(&info[2]);
        header.bitCount = u16(&info[6]);
        header.compression = kUncompressed;
    } else {
        header.width = i32(&info[0]);
        header.height = i32(&info[4]);
        header.bitCount = u16(&info[10]);
        header.compression = u32(&info[12]);
    }
    return true;
}

QString tooLarge(qint64 width, qint64 height) {
    return QStringLiteral("obrázek %1 × %2 bodů je příliš velký, nelze pro něj vyhradit paměť")
        .arg(width)
        .arg(height);
}

// Any depth but 24 bits, or a compressed file: Qt's reader, limited like every Qt image read.
QImage readOtherBitmap(QIODevice& device, QString* error) {
    device.seek(0);
    QImageReader reader(&device, "bmp");
    QImage picture = reader.read();
    if (picture.isNull())
        *error = QStringLiteral("bitmapu nelze přečíst (%1)").arg(reader.errorString());
    return picture;
}

} // namespace

QImage readBitmap(QIODevice& device, QString* error) {
    Header header;
    if (!readHeader(device, header, error))
        return {};
    if (header.bitCount != 24 || header.compression != kUncompressed)
        return readOtherBitmap(device, error);

    const qint64 width = header.width;
    const qint64 rows = header.height < 0 ? -header.height : header.height;
    if (width <= 0 || rows <= 0) {
        *error = QStringLiteral("obrázek má nulový rozměr %1 × %2 bodů").arg(width).arg(rows);
        return {};
    }
    const qint64 rowBytes = width * 3;
    const qint64 fileStride = (rowBytes + 3) / 4 * 4;
    // Sizes are checked against the file before any memory is taken for the picture. The last
    // row's padding may be missing.
    const qint64 pixelBytes = fileStride * (rows - 1) + rowBytes;
    if (!device.isSequential() && header.pixelOffset + pixelBytes > device.size()) {
        *error = QStringLiteral(
                     "soubor je neúplný: obrázek %1 × %2 bodů potřebuje %3 bajtů dat, soubor jich má %4")
                     .arg(width)
                     .arg(rows)
                     .arg(pixelBytes)
                     .arg(std::max<qint64>(0, device.size() - header.pixelOffset));
        return {};
    }
    if (rowBytes > std::numeric_limits<int>::max() - 4 || rows > std::numeric_limits<int>::max()) {
        *error = tooLarge(width, rows);
        return {};
    }
    QImage picture(int(width), int(rows), QImage::Format_BGR888);
    if (picture.isNull()) {
        *error = tooLarge(width, rows);
        return {};
    }
    if (!device.seek(header.pixelOffset)) {
        *error = QStringLiteral("soubor je poškozený nebo neúplný");
        return {};
    }
    const bool bottomUp = header.height > 0;
    char padding[3];
    for (qint64 i = 0; i < rows; ++i) {
        const int y = int(bottomUp ? rows - 1 - i : i);
        const qint64 pad = i + 1 < rows ? fileStride - rowBytes : 0;
        if (device.read(reinterpret_cast<char*>(picture.scanLine(y)), rowBytes) != rowBytes ||
            device.read(padding, pad) != pad) {
            *error = QStringLiteral("soubor je poškozený nebo neúplný");
            return {};
        }
    }
    return picture;
}

namespace {

void put16(std::vector<uchar>& out, quint16 v) {
    out.push_back(uchar(v));
    out.push_back(uchar(v >> 8));
}
void put32(std::vector<uchar>& out, quint32 v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uchar(v >> shift));
}

bool writeRows(const QImage& picture, QIODevice& device, int bytesPerPixel, const std::vector<uchar>& palette,
               QString* error) {
    const qint64 rowBytes = qint64(picture.width()) * bytesPerPixel;
    const qint64 fileStride = (rowBytes + 3) / 4 * 4;
    const qint64 pixelOffset = kFileHeaderSize + kInfoHeaderSize + qint64(palette.size());
    const qint64 fileSize = pixelOffset + fileStride * picture.height();
    if (fileSize > std::numeric_limits<quint32>::max()) {
        *error = QStringLiteral("obrázek je pro formát BMP příliš velký");
        return false;
    }
    std::vector<uchar> head;
    head.reserve(pixelOffset);
    head.push_back('B');
    head.push_back('M');
    put32(head, quint32(fileSize));
    put32(head, 0);
    put32(head, quint32(pixelOffset));
    put32(head, kInfoHeaderSize);
    put32(head, quint32(picture.width()));
    put32(head, quint32(picture.height())); // positive: rows bottom to top
    put16(head, 1);
    put16(head, quint16(bytesPerPixel * 8));
    put32(head, kUncompressed);
    put32(head, quint32(fileStride * picture.height()));
    put32(head, 0);
    put32(head, 0);
    put32(head, quint32(palette.size() / 4));
    put32(head, 0);
    head.insert(head.end(), palette.begin(), palette.end());
    bool written =
        device.write(reinterpret_cast<const char*>(head.data()), qint64(head.size())) == qint64(head.size());
    const char padding[3] = {0, 0, 0};
    for (int y = picture.height() - 1; written && y >= 0; --y) {
        written =
            device.write(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes) == rowBytes &&
            device.write(padding, fileStride - rowBytes) == fileStride - rowBytes;
    }
    if (!written)
        *error = device.errorString();
    return written;
}

} // namespace

bool writeBitmap(const QImage& picture, QIODevice& device, QString* error) {
    if (picture.isNull()) {
        *error = QStringLiteral("není co uložit");
        return false;
    }
    if (picture.format() == QImage::Format_BGR888)
        return writeRows(picture, device, 3, {}, error);
    if (picture.format() == QImage::Format_Grayscale8) {
        std::vector<uchar> palette;
        for (int level = 0; level < 256; ++level)
            palette.insert(palette.end(), {uchar(level), uchar(level), uchar(level), 0});
        return writeRows(picture, device, 1, palette, error);
    }
    QImageWriter writer(&device, "bmp");
    if (!writer.write(picture)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

} // namespace zastrel
