/*
 * Connects the Bitmap-based file code with QImage. Loading hands the Bitmap's pixel buffer to a
 * QImage without copying, and falls back to Qt's BMP reader for bitmaps that loadPicture reports
 * as OtherBitmap. Saving views the QImage's pixels as a BitmapView, converting them first when
 * needed, and writes a bitmap or a JPEG, or nothing, as the format says.
 */
#include "blur/ui/PictureImage.h"

#include <QFile>
#include <QImageReader>
#include <cstdlib>

namespace zastrel {

namespace {
// The cleanup callback frees the buffer with std::free.
void freePixels(void* pixels) {
    std::free(pixels);
}

// After release() the Bitmap no longer owns the pixels. The QImage calls freePixels on them once
// its last copy is gone. An 8-bit picture maps to Grayscale8 and a 24-bit one to BGR888, matching
// the row layout.
QImage takeOver(Bitmap& bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const qsizetype bytesPerLine = qsizetype(bitmap.bytesPerLine());
    const QImage::Format format =
        bitmap.bitsPerPixel() == 8 ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
    std::uint8_t* pixels = bitmap.release();
    return QImage(pixels, width, height, bytesPerLine, format, freePixels, pixels);
}
} // namespace

QImage loadPictureImage(const QString& path, QString* error) {
    Bitmap bitmap;
    std::string problem;
    switch (loadPicture(QFile::encodeName(path).toStdString(), bitmap, &problem)) {
    case PictureLoad::Loaded:
        return takeOver(bitmap);
    case PictureLoad::Failed:
        *error = QString::fromStdString(problem);
        return {};
    case PictureLoad::OtherBitmap:
        break;
    }
    // Qt's reader is forced to the BMP format for the bitmap depths and compressions that
    // loadPicture does not read.
    QImageReader reader(path, "bmp");
    QImage picture = reader.read();
    if (picture.isNull())
        *error = QStringLiteral("Obrázek „%1“ nelze načíst: %2.").arg(path, reader.errorString());
    return picture;
}

bool savePictureImage(const QImage& picture, const QString& path, ExchangeFormat format, QString* error) {
    QImage converted;
    const QImage* source = &picture;
    // Any other format is converted to a BGR888 copy; the view points into `converted`, which
    // lives until the function returns.
    if (picture.format() != QImage::Format_BGR888 && picture.format() != QImage::Format_Grayscale8) {
        converted = picture.convertToFormat(QImage::Format_BGR888);
        source = &converted;
    }
    const BitmapView view{source->constBits(), source->width(), source->height(),
                          std::size_t(source->bytesPerLine()),
                          source->format() == QImage::Format_Grayscale8 ? 8 : 24};
    const std::string target = QFile::encodeName(path).toStdString();
    std::string problem;
    bool saved = true;
    switch (format) {
    case ExchangeFormat::Bitmap:
        saved = saveBitmap(view, target, &problem);
        break;
    case ExchangeFormat::Jpeg:
        saved = saveJpeg(view, target, kJpegQuality, &problem);
        break;
    // Nothing writes no file and reports success.
    case ExchangeFormat::Nothing:
        break;
    }
    if (!saved)
        *error = QString::fromStdString(problem);
    return saved;
}

} // namespace zastrel
