#pragma once

#include <QImage>
#include <QString>

namespace zastrel {

// The picture the tool holds is always a bitmap. A 24-bit one (the only kind the blur works on)
// is a QImage::Format_BGR888: blue, green, red, rows top to bottom. A grey JPEG gives
// Format_Grayscale8; a bitmap file of another depth keeps whatever format Qt reads it into.
inline bool isBitmap24(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888;
}

// The message for a picture the blur cannot work on (none at all included).
inline const QString kNot24BitMessage = QStringLiteral("Obrázek nemá 24-bitovou hloubku barev");

// Reads a bitmap (BMP) or JPEG file, told apart by content. On failure the result is null and
// `error` holds a message for the user naming the file.
QImage loadPicture(const QString& path, QString* error);

// Write a complete file or nothing: the data goes to a temporary file beside `path` that replaces
// it only once everything is written, so a failure never leaves a half-written file in its place.
bool saveBitmap(const QImage& picture, const QString& path, QString* error);
bool saveJpeg(const QImage& picture, const QString& path, int quality, QString* error);

// How the exchange file is written back: by the last four characters of its file name, in any
// letter case: ".bmp" a bitmap, ".jpg" a JPEG, anything else not at all.
enum class ExchangeFormat { Bitmap, Jpeg, Nothing };
ExchangeFormat exchangeFormatFor(const QString& path);

constexpr int kJpegQuality = 95;

} // namespace zastrel
