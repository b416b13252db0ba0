#include "metafile/MetafileRecords.h"

#include <QtEndian>

namespace {

constexpr quint32 kEmfHeaderType = 1;
constexpr quint32 kEmfEndType = 14;
constexpr quint32 kEmfCommentType = 70;
constexpr quint32 kEmfLastType = 122; // EMR_CREATECOLORSPACEW, the last record type defined
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr quint32 kEmfPlusIdentifier = 0x2B464D45; // "EMF+"
constexpr qsizetype kEmfMinimalHeader = 88;
constexpr qsizetype kEmfRecordHeader = 8;
constexpr qsizetype kEmfCommentHeader = 12; // type, size, data length
constexpr qsizetype kEmfPlusRecordHeader = 12; // type and flags, size, data size

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeader = 22;
constexpr qsizetype kWmfHeader = 18;
constexpr quint32 kWmfMinimalRecordWords = 3; // size and function
constexpr quint16 kWmfEndFunction = 0x0000;

quint16 word(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}
quint32 dword(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

bool isWmfHeader(QByteArrayView bytes, qsizetype offset) {
    if (bytes.size() < offset + kWmfHeader)
        return false;
    const quint16 type = word(bytes, offset);
    const quint16 headerWords = word(bytes, offset + 2);
    const quint16 version = word(bytes, offset + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// The EMF+ records an EMF+ comment carries, between the comment's identifier and the end of its
// data. The converter walks them by their own sizes until the data ends.
bool emfPlusRecordsFit(QByteArrayView bytes, qsizetype from, qsizetype end, qint64& records) {
    qsizetype at = from;
    while (at < end) {
        if (end - at < kEmfPlusRecordHeader || ++records > MetafileRecords::kMaxRecords)
            return false;
        const quint32 size = dword(bytes, at + 4);
        const quint32 dataSize = dword(bytes, at + 8);
        if (size < kEmfPlusRecordHeader || size % 4 != 0 || size > quint64(end - at) ||
            dataSize > size - kEmfPlusRecordHeader)
            return false;
        at += size;
    }
    return true;
}

// The header's description: nDescription UTF-16 characters at offDescription inside the header,
// an application name and a picture name, each ending with a zero. The converter reads it whenever
// the offset is not 0, as two zero-terminated texts of which it takes nDescription characters
// each (the whole text when nDescription is 0): all of that must lie inside the metafile's `end`
// bytes.
bool emfDescriptionFits(QByteArrayView bytes, qsizetype end) {
    const quint32 headerSize = dword(bytes, 4);
    const quint64 characters = dword(bytes, 60);
    const quint64 offset = dword(bytes, 64);
    if (offset == 0)
        return true;
    if (offset < quint64(kEmfMinimalHeader) || offset % 2 != 0 || offset + characters * 2 > headerSize)
        return false;
    quint64 text = offset;
    for (int part = 0; part < 2; ++part) {
        quint64 zero = text;
        while (zero + 2 <= quint64(end) && word(bytes, qsizetype(zero)) != 0)
            zero += 2;
        if (zero + 2 > quint64(end) || text + characters * 2 > quint64(end))
            return false;
        text = zero + 2;
    }
    return true;
}

qsizetype enhancedLength(QByteArrayView bytes) {
    // The header's own idea of the file's size may not exceed the file.
    if (dword(bytes, 48) > quint64(bytes.size()))
        return 0;
    qsizetype at = 0;
    qint64 records = 0;
    while (true) {
        if (bytes.size() - at < kEmfRecordHeader || ++records > MetafileRecords::kMaxRecords)
            return 0;
        const quint32 type = dword(bytes, at);
        const quint32 size = dword(bytes, at + 4);
        if (type == 0 || type > kEmfLastType || (type == kEmfHeaderType) != (at == 0))
            return 0;
        if (size < kEmfRecordHeader || size % 4 != 0 || size > quint64(bytes.size() - at))
            return 0;
        if (type == kEmfHeaderType && size < kEmfMinimalHeader)
            return 0;
        if (type == kEmfCommentType) {
            if (size < kEmfCommentHeader)
                return 0;
            const quint32 dataSize = dword(bytes, at + 8);
            if (dataSize > size - kEmfCommentHeader)
                return 0;
            if (dataSize >= 4 && dword(bytes, at + kEmfCommentHeader) == kEmfPlusIdentifier &&
                !emfPlusRecordsFit(bytes, at + kEmfCommentHeader + 4, at + kEmfCommentHeader + dataSize,
                                   records))
                return 0;
        }
        at += size;
        if (type == kEmfEndType)
            return emfDescriptionFits(bytes, at) ? at : 0;
    }
}

qsizetype windowsLength(QByteArrayView bytes) {
    const qsizetype header = dword(bytes, 0) == kPlaceableKey ? kPlaceableHeader : 0;
    const qsizetype available = bytes.size() - header;
    const quint64 declaredWords = dword(bytes, header + 6);
    const quint64 largestRecordWords = dword(bytes, header + 12);
    // libwmf takes a buffer of the largest record's size before reading any record.
    if (declaredWords * 2 > quint64(available) || largestRecordWords * 2 > quint64(available) ||
        largestRecordWords < kWmfMinimalRecordWords)
        return 0;
    qsizetype at = header + kWmfHeader;
    qint64 records = 0;
    while (true) {
        if (bytes.size() - at < 6 || ++records > MetafileRecords::kMaxRecords)
            return 0;
        const quint64 words = dword(bytes, at);
        const quint16 function = word(bytes, at + 4);
        if (words < kWmfMinimalRecordWords || words > largestRecordWords ||
            words * 2 > quint64(bytes.size() - at))
            return 0;
        at += qsizetype(words * 2);
        if (function == kWmfEndFunction)
            return at;
    }
}

} // namespace

MetafileRecords::Kind MetafileRecords::detect(QByteArrayView bytes) {
    if (bytes.size() >= kEmfMinimalHeader && dword(bytes, 0) == kEmfHeaderType &&
        dword(bytes, 40) == kEmfSignature) {
        const quint32 headerSize = dword(bytes, 4);
        if (headerSize >= quint32(kEmfMinimalHeader) && headerSize <= quint64(bytes.size()))
            return Kind::Enhanced;
        return Kind::None;
    }
    if (bytes.size() >= kPlaceableHeader && dword(bytes, 0) == kPlaceableKey)
        return isWmfHeader(bytes, kPlaceableHeader) ? Kind::Windows : Kind::None;
    return isWmfHeader(bytes, 0) ? Kind::Windows : Kind::None;
}

qsizetype MetafileRecords::checkedLength(QByteArrayView bytes, Kind kind) {
    if (kind == Kind::None || detect(bytes) != kind)
        return 0;
    return kind == Kind::Enhanced ? enhancedLength(bytes) : windowsLength(bytes);
}
