#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <optional>

// What converting a metafile to SVG gave, and how the converter program hands it back over its
// standard output.
namespace MetafileResult {

enum class Failure : qint32 {
    None,
    Damaged,     // the converter refused the file
    NoSize,      // the header gives the picture no usable size
    TooLarge,    // the size is nonsense; `size` holds it
    Unavailable, // the converter could not be set up
};

struct Result {
    Failure failure = Failure::None;
    QByteArray svg;
    QRectF viewBox; // the part of the SVG canvas that is the picture
    QSize size;     // the picture's own size in pixels at 96 pixels per inch
};

QByteArray serialize(const Result& result);
// nullopt for anything that is not a whole serialized result.
std::optional<Result> deserialize(const QByteArray& bytes);

} // namespace MetafileResult
