#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace zastrel {

// JPEG through libjpeg. A colour file decodes to Format_BGR888, a grey one to Format_Grayscale8.
// A file that ends early is an error, not a picture with a grey bottom. Errors are messages
// without the file name.
QImage readJpeg(QIODevice& device, QString* error);
// Baseline JPEG of the given quality; grey pictures stay grey.
bool writeJpeg(const QImage& picture, QIODevice& device, int quality, QString* error);

} // namespace zastrel
