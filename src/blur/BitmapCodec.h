#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace zastrel {

// BMP files. 24-bit uncompressed files, the ones the blur works on, are read straight into a
// Format_BGR888 picture; other depths are read by Qt. Errors are messages without the file name.
QImage readBitmap(QIODevice& device, QString* error);
// 24-bit pictures are written as 24-bit files, grey ones as 8-bit files with a grey palette,
// anything else as Qt writes it.
bool writeBitmap(const QImage& picture, QIODevice& device, QString* error);

} // namespace zastrel
