#pragma once

#include <QByteArrayView>

// The record structure of Windows metafiles, checked before any converter sees a file: the
// converters trust the lengths they read and run past the end of a damaged file.
namespace MetafileRecords {

enum class Kind { None, Enhanced, Windows };

// Tells the two kinds apart by their header; None for anything else.
Kind detect(QByteArrayView bytes);

// More records than this are not a picture anyone drew.
inline constexpr qint64 kMaxRecords = 1 << 20;

// Walks the whole record chain of a metafile of the given kind, up to its end-of-file record:
// every record lies inside the file and is at least as long as its own header; in an enhanced
// metafile every record has a known type and a length that is a multiple of 4, the header's
// description lies inside the header and ends inside the file, and the EMF+ records inside
// comments lie inside their comment; in an old-style metafile no record is larger than the header's
// largest-record field, nor that field larger than the file. Returns
// how many bytes the metafile spans, up to and with its end-of-file record, or 0 when anything
// is wrong.
qsizetype checkedLength(QByteArrayView bytes, Kind kind);

} // namespace MetafileRecords
