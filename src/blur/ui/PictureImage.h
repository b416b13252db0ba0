#pragma once

#include <QImage>
#include <QString>

#include "blur/PictureFiles.h"

namespace zastrel {

// The window holds its picture as a QImage over the same memory the blur works on: a 24-bit
// bitmap is a Format_BGR888 image (blue, green, red; rows top to bottom), a grey JPEG a
// Format_Grayscale8 one, a bitmap file of another depth whatever Qt reads it into.
inline bool isBitmap24(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888;
}

// Reads a bitmap or JPEG file; null with a message for the user when it cannot be read.
QImage loadPictureImage(const QString& path, QString* error);

// Writes the picture as a bitmap or a JPEG (completely or not at all). Pictures of depths other
// than 24 and 8 (grey) bits are written as 24-bit ones.
bool savePictureImage(const QImage& picture, const QString& path, ExchangeFormat format, QString* error);

} // namespace zastrel
