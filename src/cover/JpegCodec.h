#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG reading and writing in memory, over the shared codec (jpeg/JpegCodec.h). A libjpeg error
// never ends the process: it comes back as a null result and a message for the user.
namespace JpegCodec {

enum class Output {
    Colour, // RGB32, or Grayscale8 for a one-channel JPEG
    Grey,   // Grayscale8: the luminance channel exactly as libjpeg delivers it
};

// True when the bytes start like a JPEG file (start-of-image marker).
bool looksLikeJpeg(const QByteArray& bytes);

// Decodes `bytes`. Pictures of more than `maxPixels` pixels are refused before anything large
// is allocated. A file that ends before its picture does is refused as damaged.
QImage decode(const QByteArray& bytes, Output output, qint64 maxPixels, QString* error = nullptr);

// Encodes an image as a baseline JFIF file of the given quality (1 to 100). A Grayscale8 image
// gives a one-channel JPEG, anything else a colour one (transparent parts over white).
QByteArray encode(const QImage& image, int quality, QString* error = nullptr);

} // namespace JpegCodec
