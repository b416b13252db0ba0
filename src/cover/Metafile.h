#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include "metafile/MetafileRecords.h"

// Enhanced (EMF) and old-style Windows metafiles (WMF), turned into SVG so that Qt Svg draws them
// as vectors at any scale. The record chain is checked here; the conversion itself runs in the
// converter program ravelund-metafile, with limits on its memory and time, because the converter
// libraries trust what they read: whatever goes wrong in them ends that program, and the designer
// reports a damaged picture.
namespace Metafile {

using Type = MetafileRecords::Kind;

// Tells the two kinds apart by their header; None for anything else.
Type detect(const QByteArray& bytes);

struct Vector {
    QByteArray svg;
    QRectF viewBox; // the part of the SVG canvas that is the picture
    QSize size;     // the picture's own size in pixels at 96 pixels per inch
};

// The program that converts one metafile, and what it may use.
struct Converter {
    QString program; // empty when the converter is not installed
    QStringList arguments;
    int timeLimitMs = 10'000;
    // Address space; left unlimited in builds with AddressSanitizer (see limitsAddressSpace).
    qint64 memoryLimitBytes = 2LL * 1024 * 1024 * 1024;

    // ravelund-metafile beside the designer.
    static Converter installed();
};

// False in builds with AddressSanitizer, whose programs reserve terabytes of address space at
// start and would not even start under the limit.
bool limitsAddressSpace();

// Converts a metafile of the given type with the installed converter. On failure the result's svg
// is empty and `error` holds a message for the user.
Vector toSvg(const QByteArray& bytes, Type type, QString* error = nullptr);
Vector toSvg(const QByteArray& bytes, Type type, const Converter& converter, QString* error = nullptr);

} // namespace Metafile
