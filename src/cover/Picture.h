#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

// What a picture was decoded from. The kind decides how it is drawn and which commands apply
// to it (only bitmaps and JPEG pictures convert to black and white, for example).
enum class PictureKind { None, Bitmap, Jpeg, Icon, EnhancedMetafile, Metafile };

// Pictures with more pixels than this are refused: decoded they would take gigabytes.
inline constexpr qint64 kMaxPicturePixels = 400'000'000;

// One picture of the cover: the encoded bytes it came from, kept unchanged so that it is
// written back in its own encoding, and what is needed to draw it. A value type; copies share
// their data.
class Picture {
public:
    Picture() = default;

    // Decodes `bytes` the way a file with the given extension (without the dot, any letter
    // case) is decoded: "bmp" bitmap, "ico" icon, "emf" and "wmf" metafile (enhanced or
    // old-style, told apart by content), "jpg" and "jpeg" JPEG, an empty extension by content
    // (any of the formats). Any other extension, or bytes that are not a picture of that kind,
    // give a null picture and, when `error` is given, a message for the user.
    static Picture decode(const QByteArray& bytes, const QString& extension, QString* error = nullptr);
    // Reads and decodes a file by its extension (QFileInfo::suffix()).
    static Picture load(const QString& path, QString* error = nullptr);
    // A bitmap picture from an image; its encoding is a BMP file.
    static Picture fromImage(const QImage& image);

    bool isNull() const { return d == nullptr; }
    PictureKind kind() const;
    const QByteArray& encoded() const;
    // Size in pixels; metafiles report their frame at 96 pixels per inch.
    QSize size() const;
    // The picture as pixels at its own size (metafiles rendered on a transparent ground).
    QImage image() const;

    // Draws the picture stretched into `target`. With `transparent`, a bitmap leaves out every
    // pixel of its transparent colour: `transparentColor` when given, otherwise the colour of its
    // bottom-left pixel (white in a two-colour bitmap); other kinds draw as usual. On screen, a
    // metafile, and a picture much larger than the place it fills when the painter asks for
    // smooth pictures, are drawn from a copy scaled to that place and kept with the picture;
    // printers and recorded drawings always get the full picture, metafiles as vectors.
    void draw(QPainter& painter, const QRectF& target, bool transparent = false,
              std::optional<QRgb> transparentColor = std::nullopt) const;
    // Copies the window `source` of the picture (in its own pixels) into `target`, stretched.
    // Where the window reaches beyond the picture, the target is white. Raster pictures copy
    // only the window's pixels; metafiles are played so that the window fills the target,
    // clipped to it.
    void drawWindow(QPainter& painter, const QRectF& source, const QRectF& target) const;

    // Writes the encoded bytes to a file (the side file of a project, the blur exchange file),
    // replacing it only once the new contents are complete. A null picture writes nothing.
    bool save(const QString& path, QString* error = nullptr) const;

    bool operator==(const Picture& other) const { return d == other.d || encoded() == other.encoded(); }

    // The memory the picture holds, block by block (encoded bytes, pixels, copies kept for
    // drawing), each as its address and size. Copies of a picture, and pictures made from the same
    // image, name the same addresses, so a caller can count shared memory once.
    void forEachMemoryBlock(const std::function<void(const void* address, qint64 bytes)>& visit) const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// The picture converted to black and white the way the program always did it: the JPEG
// data (a bitmap is first encoded as JPEG of quality 100) decoded by libjpeg to its luminance
// channel and encoded again at quality 100; the result is a JPEG picture. Only bitmaps and JPEG
// pictures convert; others give a null picture and, in `error`, the message for the user.
Picture convertToGrey(const Picture& picture, QString* error = nullptr);

// The messages shown to the user when a picture cannot be read or converted.
namespace PictureMessages {
QString notAPicture();
QString notOfKind(const QString& kindName);
QString unsupportedExtension(const QString& extension);
QString damaged(const QString& detail);
QString tooLarge(int width, int height);
QString emptyPicture();
QString emptyMetafile();
QString metafileUnavailable(const QString& kindName);
QString cannotEncode(const QString& detail);
QString cannotOpen(const QString& path, const QString& reason);
QString cannotWrite(const QString& path, const QString& reason);
QString fileTooLarge();
QString notBitmapOrJpeg();
} // namespace PictureMessages
