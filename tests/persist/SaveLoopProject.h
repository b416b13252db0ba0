#pragma once

#include <QColor>
#include <QtEndian>

#include "cover/CoverDocument.h"

// The project the interrupted-save test and its helper write over and over: a large back
// picture and two small ones, and the project's first text naming the number of the save (its
// generation). The pictures of even and odd generations differ in their last four bytes, which
// hold that parity: a project is whole when every picture carries the parity of the generation
// its text names (a save can only mix with the one before it).
namespace SaveLoop {

inline constexpr QSize kLargePicture{2600, 2600}; // a bitmap of about 20 MB
inline constexpr QSize kSmallPicture{8, 8};       // rows of 24 bytes
// The side files that carry a mark: the back, front and front moving pictures.
inline const QStringList kSideFiles{QStringLiteral(".im1"), QStringLiteral(".im2"), QStringLiteral(".im4")};

// A 24-bit bitmap of one colour, its rows a multiple of four bytes long so that its last four
// bytes are pixels.
inline QByteArray bitmap(QSize size, QColor colour) {
    const qint64 row = qint64(size.width()) * 3;
    const qint64 pixels = row * size.height();
    QByteArray bytes(14 + 40, '\0');
    char* header = bytes.data();
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian(quint32(14 + 40 + pixels), header + 2);
    qToLittleEndian(quint32(14 + 40), header + 10);
    qToLittleEndian(quint32(40), header + 14);
    qToLittleEndian(qint32(size.width()), header + 18);
    qToLittleEndian(qint32(size.height()), header + 22);
    qToLittleEndian(quint16(1), header + 26);
    qToLittleEndian(quint16(24), header + 28);
    qToLittleEndian(quint32(pixels), header + 34);
    QByteArray pixel;
    pixel.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    bytes.append(pixel.repeated(qsizetype(pixels / 3)));
    return bytes;
}

// The bitmap with `mark` in its last pixels' bytes.
inline QByteArray marked(QByteArray bitmap, quint32 mark) {
    qToLittleEndian(mark, bitmap.data() + bitmap.size() - 4);
    return bitmap;
}

inline qint64 markOf(const QByteArray& bytes) {
    return bytes.size() < 4 ? -1 : qint64(qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4));
}

inline QString text(quint32 generation) {
    return QStringLiteral("generace %1").arg(generation);
}

inline Picture markedPicture(const QByteArray& bitmap, quint32 mark) {
    return Picture::decode(marked(bitmap, mark), QStringLiteral("bmp"));
}

// The pictures of even and odd generations, decoded once so that a save only writes.
struct Pictures {
    QByteArray largeBitmap = bitmap(kLargePicture, Qt::darkCyan);
    QByteArray smallBitmap = bitmap(kSmallPicture, Qt::yellow);
    Picture large[2] = {markedPicture(largeBitmap, 0), markedPicture(largeBitmap, 1)};
    Picture small[2] = {markedPicture(smallBitmap, 0), markedPicture(smallBitmap, 1)};
};

inline CoverDocument document(const Pictures& pictures, quint32 generation) {
    CoverDocument doc;
    doc.MTht.text = text(generation);
    doc.BckImg.picture = pictures.large[generation % 2];
    doc.MainImg.picture = pictures.small[generation % 2];
    doc.IM1.picture = pictures.small[generation % 2];
    return doc;
}

} // namespace SaveLoop
