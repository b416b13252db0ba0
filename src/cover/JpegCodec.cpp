/*
 * Adapts the shared JPEG decoder and encoder to Qt images. decode checks the first bytes, opens
 * the decoder with a pixel limit and picks an output layout. It then either reads all rows
 * straight into the QImage or, for CMYK, reads one row at a time and converts it. encode brings
 * the image to Grayscale8 or RGB888 and writes it in one pass. Every failure returns a null result
 * and, when `error` is given, a message from PictureMessages.
 */
#include "cover/JpegCodec.h"

#include "cover/Picture.h"
#include "jpeg/JpegCodec.h"

#include <QPainter>
#include <memory>

// The designer's side of the shared JPEG codec: QByteArray in, QImage out and back, with the
// designer's messages.

namespace {

// Output pixels in the byte order of QImage::Format_RGB32 on this machine.
constexpr jpeg::Layout kNativeRgb32 =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? jpeg::Layout::Bgra32 : jpeg::Layout::Argb32;

// The message is written only when the caller passed somewhere to put it.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString decodingError(const jpeg::Decoder& decoder) {
    // A decoder that stopped on the pixel limit reports the picture's size; any other failure is
    // called damaged, with the decoder's own text as the detail.
    if (decoder.failure() == jpeg::Failure::TooLarge)
        return PictureMessages::tooLarge(decoder.width(), decoder.height());
    return PictureMessages::damaged(QString::fromStdString(decoder.message()));
}

// Adobe writes CMYK JPEG files inverted (0 is full ink); so do nearly all CMYK files in use.
void cmykRowToRgb32(const uchar* cmyk, QRgb* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Worked example for an uninverted file: c 0 and k 0 (no ink) become 255 and 255, giving
        // 255 × 255 / 255 = 255, white; full black ink, k 255, becomes 0 and gives black whatever
        // the other inks are.
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

} // namespace

bool JpegCodec::looksLikeJpeg(const QByteArray& bytes) {
    // At least four bytes are required, of which the first three are compared.
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QImage JpegCodec::decode(const QByteArray& bytes, Output output, qint64 maxPixels, QString* error) {
    if (!looksLikeJpeg(bytes)) {
        setError(error, PictureMessages::notOfKind(QStringLiteral("JPEG")));
        return {};
    }
    jpeg::Limits limits;
    limits.maxPixels = maxPixels;
    jpeg::Decoder decoder(limits);
    // Opening reads the header, where the pixel limit applies, before any image buffer exists.
    if (!decoder.openMemory(bytes.constData(), std::size_t(bytes.size()))) {
        setError(error, decodingError(decoder));
        return {};
    }
    jpeg::Layout layout = kNativeRgb32;
    QImage::Format format = QImage::Format_RGB32;
    // A grey request or a grey source is read as one channel into Grayscale8; a CMYK source asked
    // for colour is read as four bytes a pixel and converted below.
    if (output == Output::Grey || decoder.colours() == jpeg::Colours::Grey) {
        layout = jpeg::Layout::Grey8;
        format = QImage::Format_Grayscale8;
    } else if (decoder.colours() == jpeg::Colours::Cmyk) {
        layout = jpeg::Layout::Cmyk32;
    }
    if (!decoder.start(layout)) { // reads a progressive file whole
        setError(error, decodingError(decoder));
        return {};
    }
    QImage image(decoder.width(), decoder.height(), format);
    // A null QImage means Qt could not allocate the buffer, which is reported as too large.
    if (image.isNull()) {
        setError(error, PictureMessages::tooLarge(decoder.width(), decoder.height()));
        return {};
    }
    bool read = true;
    if (layout == jpeg::Layout::Cmyk32) {
        // One row of four bytes per pixel, reused for every row of the picture.
        const auto row = std::make_unique<uchar[]>(std::size_t(image.width()) * 4);
        for (int y = 0; read && y < image.height(); ++y) {
            read = decoder.readRows(row.get(), 0, 1);
            if (read)
                cmykRowToRgb32(row.get(), reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(),
                               decoder.adobeCmyk());
        }
    } else {
        // The native RGB32 or grey layout matches the QImage, so rows land directly in it with
        // bytesPerLine as the stride.
        read = decoder.readRows(image.bits(), std::size_t(image.bytesPerLine()), image.height());
    }
    if (!read) {
        setError(error, decodingError(decoder));
        return {};
    }
    return image;
}

QByteArray JpegCodec::encode(const QImage& image, int quality, QString* error) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        setError(error, PictureMessages::notAPicture());
        return {};
    }
    // Grayscale8 passes through unchanged; an image with alpha is painted onto white, so
    // transparent parts come out white; anything else is converted to RGB888.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    QImage source;
    if (grey) {
        source = image;
    } else if (image.hasAlphaChannel()) {
        source = QImage(image.size(), QImage::Format_RGB888);
        source.fill(Qt::white);
        QPainter painter(&source);
        painter.drawImage(0, 0, image);
    } else {
        source = image.convertToFormat(QImage::Format_RGB888);
    }
    // A conversion that produced no image is reported as too large.
    if (source.isNull()) {
        setError(error, PictureMessages::tooLarge(image.width(), image.height()));
        return {};
    }
    jpeg::Encoder encoder;
    // The steps run in order and stop at the first failure; the encoder's message goes into the
    // error.
    if (!encoder.openMemory() ||
        !encoder.start(source.width(), source.height(), grey ? jpeg::Layout::Grey8 : jpeg::Layout::Rgb24,
                       quality) ||
        !encoder.writeRows(source.constBits(), std::size_t(source.bytesPerLine()), source.height()) ||
        !encoder.finish()) {
        setError(error, PictureMessages::cannotEncode(QString::fromStdString(encoder.message())));
        return {};
    }
    // The encoded bytes are copied out of the encoder before it is destroyed.
    return QByteArray(reinterpret_cast<const char*>(encoder.data()), qsizetype(encoder.size()));
}
