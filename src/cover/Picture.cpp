/*
 * Loads pictures from files or bytes into a shared picture object, and draws and saves them.
 * Decoding sniffs the bytes for BMP, JPEG, icon or metafile headers and checks the kind against
 * the file extension and size limits. It then hands BMP and icons to Qt's image readers, JPEG to
 * JpegCodec and metafiles to Metafile::toSvg, keeping the original bytes for saving. Copies of a
 * Picture share one Data block, whose mutex guards the colour-keyed copy and a short
 * most-recently-used list of scaled screen copies that drawing fills. The PictureMessages
 * functions build the user messages returned through `error`.
 */
#include "cover/Picture.h"

#include "cover/JpegCodec.h"
#include "cover/Metafile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>
#include <QtNumeric>
#include <climits>
#include <limits>
#include <list>
#include <mutex>
#include <optional>

namespace {

// Files larger than 1024 × 1024 × 1024 bytes are refused by load before reading.
constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;
// Icons hold a handful of sizes; more entries than this are not an icon.
constexpr int kMaxIconEntries = 256;
// Scaled screen copies kept per picture: copies of one picture (the default picture) fill
// places of several sizes at once.
constexpr size_t kScaledCopies = 4;
// A metafile played on screen larger than this is drawn directly.
constexpr qint64 kMaxScreenCopyPixels = 4096LL * 4096;

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool isBitmap(const QByteArray& bytes) {
    // 26 bytes cover the 14-byte file header and the 12-byte core info header that
    // readBitmapHeader reads from.
    return bytes.size() >= 26 && bytes.startsWith("BM");
}

bool isIcon(const QByteArray& bytes) {
    // An icon starts with a reserved word 0, type 1 and an image count of at least 1, followed by
    // at least one 16-byte directory entry; all fields are little-endian.
    if (bytes.size() < 6 + 16)
        return false;
    const auto* p = bytes.constData();
    return qFromLittleEndian<quint16>(p) == 0 && qFromLittleEndian<quint16>(p + 2) == 1 &&
           qFromLittleEndian<quint16>(p + 4) >= 1;
}

PictureKind sniff(const QByteArray& bytes) {
    // Checked in this order and the first match wins, so bytes starting with "BM" count as a
    // bitmap whatever follows.
    if (isBitmap(bytes))
        return PictureKind::Bitmap;
    if (JpegCodec::looksLikeJpeg(bytes))
        return PictureKind::Jpeg;
    if (isIcon(bytes))
        return PictureKind::Icon;
    switch (Metafile::detect(bytes)) {
    case Metafile::Type::Enhanced:
        return PictureKind::EnhancedMetafile;
    case Metafile::Type::Windows:
        return PictureKind::Metafile;
    case Metafile::Type::None:
        break;
    }
    return PictureKind::None;
}

// Which kinds a file extension admits; false for an extension that has no decoder.
bool kindAllowedBy(const QString& extension, PictureKind kind, bool* known) {
    *known = true;
    // An empty extension admits any kind and leaves the verdict to the sniffed bytes; `known`
    // stays true.
    if (extension.isEmpty())
        return true;
    if (extension == QLatin1String("bmp"))
        return kind == PictureKind::Bitmap;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return kind == PictureKind::Jpeg;
    if (extension == QLatin1String("ico"))
        return kind == PictureKind::Icon;
    if (extension == QLatin1String("emf") || extension == QLatin1String("wmf"))
        return kind == PictureKind::EnhancedMetafile || kind == PictureKind::Metafile;
    *known = false;
    // For an unlisted extension such as "png", `known` is false and decode reports an unsupported
    // extension before looking at the kind.
    return false;
}

QString kindNameOf(const QString& extension) {
    if (extension == QLatin1String("jpeg") || extension == QLatin1String("jpg"))
        return QStringLiteral("JPEG");
    if (extension == QLatin1String("emf") || extension == QLatin1String("wmf"))
        return QStringLiteral("EMF/WMF");
    // Other extensions are named in capitals, so "bmp" gives "BMP" and "ico" gives "ICO".
    return extension.toUpper();
}

bool tooManyPixels(QSize size) {
    // The product is taken in 64 bits, so 65535 × 65535 cannot overflow int.
    return qint64(size.width()) * size.height() > kMaxPicturePixels;
}

// What the header of a BMP file promises. Qt's reader shows a file that ends early with its
// missing rows blank; such a file is refused instead.
struct BitmapHeader {
    qint64 width = 0;
    qint64 height = 0;
    qint64 uncompressedEnd = -1; // where the pixel rows end; -1 when compressed
};

BitmapHeader readBitmapHeader(const QByteArray& bytes) {
    const auto* p = bytes.constData();
    BitmapHeader header;
    // Offsets 10 and 14 hold the file header's pixel-data offset and the info header's size; the
    // fields read after them depend on which info header this is.
    const quint32 pixelOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    if (infoSize == 12) { // OS/2 core header
        header.width = qFromLittleEndian<quint16>(p + 18);
        header.height = qFromLittleEndian<quint16>(p + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(p + 24);
    } else if (infoSize >= 40 && bytes.size() >= 14 + 40) {
        header.width = qAbs(qint64(qFromLittleEndian<qint32>(p + 18)));
        header.height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
        bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
    } else {
        header.width = header.height = -1; // left to Qt's reader
        return header;
    }
    // Compression codes 0, 3 and 6 are treated as rows at a fixed stride; for any other code
    // uncompressedEnd stays -1 and the length is not checked.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bitsPerPixel > 0 && bitsPerPixel <= 64) {
        // Rows are padded to 4 bytes. A size beyond 64 bits lies beyond any file.
        qint64 rowBits = 0, pixelBytes = 0, end = 0;
        // Worked example: width 3 at 24 bits gives 72 + 31 = 103 bits, and 103 / 32 × 4 = 12 bytes
        // a row; two rows make 24 bytes, so with pixels at offset 54 the rows end at 78. Any
        // overflow makes the end the largest qint64, which no file reaches, so decode calls it
        // damaged.
        const bool overflows = qMulOverflow(header.width, bitsPerPixel, &rowBits) ||
                               qAddOverflow(rowBits, qint64(31), &rowBits) ||
                               qMulOverflow(rowBits / 32 * 4, header.height, &pixelBytes) ||
                               qAddOverflow(qint64(pixelOffset), pixelBytes, &end);
        header.uncompressedEnd = overflows ? std::numeric_limits<qint64>::max() : end;
    }
    return header;
}

// Width times height, or nullopt beyond 64 bits.
std::optional<qint64> pixelCount(qint64 width, qint64 height) {
    // nullopt lets the caller report a size that is too large instead of a wrapped-around count.
    qint64 count = 0;
    if (qMulOverflow(width, height, &count))
        return std::nullopt;
    return count;
}

// Reads the one image of a BMP file, or the largest image of an icon.
QImage readWithQt(const QByteArray& bytes, const char* format, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format is given explicitly and not guessed from content, so sniffed bytes are read only
    // by the matching reader.
    reader.setDecideFormatFromContent(false);
    // Counts below 1 are read as one image; more than kMaxIconEntries are cut off.
    const int count = qBound(1, reader.imageCount(), kMaxIconEntries);
    QImage best;
    QString lastError;
    QSize refusedSize;
    bool emptySeen = false;
    for (int i = 0; i < count; ++i) {
        // If jumping fails, the images already read still count.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QSize declared = reader.size();
        // An entry declaring zero width or height is skipped but noted, so an icon made only of
        // such entries reports an empty picture.
        if (declared.isValid() && declared.isEmpty()) {
            emptySeen = true;
            continue;
        }
        // Entries over kMaxPicturePixels are skipped before anything is allocated and remembered
        // for the message.
        if (declared.isValid() && tooManyPixels(declared)) {
            refusedSize = declared;
            continue;
        }
        QImage candidate;
        if (!reader.read(&candidate)) {
            // Qt's readers refuse images above their allocation limit; say so instead of
            // calling the file damaged.
            const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            // Four bytes a pixel are compared with Qt's limit in megabytes: with a 256 MB limit, a
            // declared 10000 × 8000 entry needs 320 000 000 bytes and is reported as too large.
            if (declared.isValid() && limit > 0 && qint64(declared.width()) * declared.height() * 4 > limit)
                refusedSize = declared;
            lastError = reader.errorString();
            continue;
        }
        const qint64 area = qint64(candidate.width()) * candidate.height();
        const qint64 bestArea = qint64(best.width()) * best.height();
        // The largest area wins, and on a tie the greater depth, so in an icon holding 32 × 32 at
        // 4 and at 32 bits the 32-bit entry is kept.
        if (best.isNull() || area > bestArea || (area == bestArea && candidate.depth() > best.depth()))
            best = std::move(candidate);
    }
    if (best.isNull()) {
        // A refused size is reported first, then an empty entry, then the reader's last error;
        // `error` is left untouched once any image was read.
        if (refusedSize.isValid())
            setError(error, PictureMessages::tooLarge(refusedSize.width(), refusedSize.height()));
        else if (emptySeen)
            setError(error, PictureMessages::emptyPicture());
        else
            setError(error, PictureMessages::damaged(lastError));
    }
    return best;
}

// The colour a bitmap leaves out when drawn transparently, unless one is set: white in a
// two-colour bitmap, as Windows has always done it, otherwise the colour of its bottom-left pixel.
QRgb defaultTransparentColour(const QImage& image) {
    // A null image gives 0 as its key.
    if (image.isNull())
        return 0;
    return image.depth() == 1 ? qRgb(255, 255, 255) : image.pixel(0, image.height() - 1);
}

// The bitmap with every pixel of the colour `key` left out.
QImage colourKeyed(const QImage& image, QRgb key) {
    // ARGB32 gives every pixel an alpha byte to clear; if the conversion fails, the image is
    // returned unkeyed.
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    if (keyed.isNull())
        return image;
    // Only the RGB bits are compared, so a key carrying alpha still matches pixels of the same
    // colour.
    const QRgb keyColour = key & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & RGB_MASK) == keyColour)
                line[x] = 0;
        }
    }
    // Left-out pixels become 0, fully transparent; the copy is returned premultiplied, the format
    // scaled metafile copies are made in.
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Raster engines draw to the screen or to images; everything else (PDF, printers, recorded
// QPicture) must get the picture in full.
bool drawsOnScreen(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return false;
    const QPaintEngine::Type type = engine->type();
    return type == QPaintEngine::Raster || type == QPaintEngine::OpenGL2;
}

} // namespace

// Created by decode or fromImage and shared through shared_ptr by every copy of the Picture; later
// only the mutable caches below change.
struct Picture::Data {
    PictureKind kind = PictureKind::None;
    QByteArray encoded;
    QSize size;
    QImage image;                           // bitmaps, JPEG pictures and icons
    std::unique_ptr<QSvgRenderer> renderer; // metafiles

    struct ScaledCopy {
        QSize size;
        std::optional<QRgb> key; // the colour left out, if any
        QImage image;
    };
    // Guards keyed, keyedColour and scaled, which const drawing methods fill; draw, drawWindow and
    // forEachMemoryBlock take it.
    mutable std::mutex cacheMutex;
    // The colour-keyed bitmap, made on first transparent drawing, and the colour it leaves out.
    mutable QImage keyed;
    mutable QRgb keyedColour = 0;
    mutable std::list<ScaledCopy> scaled;

    // Only one keyed copy is kept: a different key rebuilds it and replaces the old one. The
    // caller holds cacheMutex.
    const QImage& keyedImage(QRgb key) const {
        if (keyed.isNull() || keyedColour != key) {
            keyed = colourKeyed(image, key);
            keyedColour = key;
        }
        return keyed;
    }
    // A most-recently-used cache keyed by device size and colour key; the caller holds cacheMutex.
    QImage scaledImage(QSize deviceSize, std::optional<QRgb> key) const {
        for (auto it = scaled.begin(); it != scaled.end(); ++it) {
            if (it->size == deviceSize && it->key == key) {
                // A hit moves to the front, so it is the last to be evicted.
                scaled.splice(scaled.begin(), scaled, it);
                return scaled.front().image;
            }
        }
        QImage copy;
        if (renderer) {
            // A metafile is played into a transparent image of exactly the device size, so it is
            // rendered once per size.
            copy = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
            copy.fill(Qt::transparent);
            QPainter painter(&copy);
            renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(deviceSize)));
        } else {
            const QImage& source = key ? keyedImage(*key) : image;
            // The aspect ratio is ignored because the target rectangle, not the picture, decides
            // the shape.
            copy = source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        scaled.push_front({deviceSize, key, copy});
        // With kScaledCopies of 4, a fifth size pushes out the copy used longest ago.
        if (scaled.size() > kScaledCopies)
            scaled.pop_back();
        return copy;
    }
};

Picture Picture::decode(const QByteArray& bytes, const QString& extension, QString* error) {
    // The extension is compared in lower case, so "JPG" and "jpg" are alike; the
    // unsupported-extension message shows it as given.
    const QString ext = extension.toLower();
    const PictureKind found = sniff(bytes);
    bool knownExtension = false;
    const bool allowed = kindAllowedBy(ext, found, &knownExtension);
    // An unknown extension is refused first: "photo.png" is rejected even when its bytes are a
    // valid JPEG.
    if (!knownExtension) {
        setError(error, PictureMessages::unsupportedExtension(extension));
        return {};
    }
    if (found == PictureKind::None || !allowed) {
        // With no extension or unrecognised bytes the message says the file is no picture;
        // otherwise it names the kind the extension expects, so JPEG bytes in "a.bmp" give the BMP
        // kind.
        setError(error, ext.isEmpty() || found == PictureKind::None
                            ? PictureMessages::notAPicture()
                            : PictureMessages::notOfKind(kindNameOf(ext)));
        return {};
    }

    auto data = std::make_shared<Data>();
    data->kind = found;
    // The original bytes are kept as they are; encoded() returns them and save writes them back
    // unchanged.
    data->encoded = bytes;
    switch (found) {
    case PictureKind::Bitmap: {
        const BitmapHeader header = readBitmapHeader(bytes);
        // A header readBitmapHeader did not understand has width and height -1, whose product 1
        // passes these checks and leaves the verdict to Qt's reader.
        if (header.width == 0 || header.height == 0) {
            setError(error, PictureMessages::emptyPicture());
            return {};
        }
        const std::optional<qint64> pixels = pixelCount(header.width, header.height);
        if (!pixels || *pixels > kMaxPicturePixels) {
            // Reported sizes are clamped to INT_MAX because the message takes ints.
            setError(error, PictureMessages::tooLarge(int(qMin<qint64>(header.width, INT_MAX)),
                                                      int(qMin<qint64>(header.height, INT_MAX))));
            return {};
        }
        // A file shorter than its uncompressed rows is refused rather than shown with blank rows.
        if (header.uncompressedEnd > bytes.size()) {
            setError(error, PictureMessages::damaged(QString()));
            return {};
        }
        data->image = readWithQt(bytes, "bmp", error);
        break;
    }
    case PictureKind::Icon:
        data->image = readWithQt(bytes, "ico", error);
        break;
    case PictureKind::Jpeg:
        data->image = JpegCodec::decode(bytes, JpegCodec::Output::Colour, kMaxPicturePixels, error);
        break;
    case PictureKind::EnhancedMetafile:
    case PictureKind::Metafile: {
        const Metafile::Vector vector = Metafile::toSvg(
            bytes,
            found == PictureKind::EnhancedMetafile ? Metafile::Type::Enhanced : Metafile::Type::Windows,
            error);
        // toSvg has already set `error` when svg is empty.
        if (vector.svg.isEmpty())
            return {};
        data->renderer = std::make_unique<QSvgRenderer>(vector.svg);
        if (!data->renderer->isValid()) {
            setError(error, PictureMessages::damaged(QStringLiteral("SVG")));
            return {};
        }
        // The view box selects the picture's part of the SVG canvas; the size is the converter's
        // reported pixel size.
        data->renderer->setViewBox(vector.viewBox);
        data->size = vector.size;
        // Metafiles return here, since they have no image whose size could be taken below.
        Picture p;
        p.d = std::move(data);
        return p;
    }
    case PictureKind::None:
        return {};
    }
    // The readers have already set `error` when they return a null image.
    if (data->image.isNull())
        return {};
    data->size = data->image.size();
    Picture p;
    p.d = std::move(data);
    return p;
}

Picture Picture::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PictureMessages::cannotOpen(path, file.errorString()));
        return {};
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxFileBytes) {
        setError(error, PictureMessages::fileTooLarge());
        return {};
    }
    // Only the suffix after the last dot is checked, so "cover.tar.jpg" counts as jpg.
    return decode(file.readAll(), QFileInfo(path).suffix(), error);
}

Picture Picture::fromImage(const QImage& image) {
    if (image.isNull())
        return {};
    auto data = std::make_shared<Data>();
    // The image is encoded as BMP into `encoded`, so encoded() and save give a BMP file of it; an
    // image that cannot be saved gives a null Picture.
    QBuffer buffer(&data->encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    data->kind = PictureKind::Bitmap;
    data->image = image;
    data->size = image.size();
    Picture p;
    p.d = std::move(data);
    return p;
}

PictureKind Picture::kind() const {
    return d ? d->kind : PictureKind::None;
}

const QByteArray& Picture::encoded() const {
    static const QByteArray none;
    return d ? d->encoded : none;
}

QSize Picture::size() const {
    return d ? d->size : QSize();
}

void Picture::forEachMemoryBlock(const std::function<void(const void*, qint64)>& visit) const {
    if (!d)
        return;
    // The Data block itself and then each buffer it owns are reported as address and byte count.
    visit(d.get(), qint64(sizeof(Data)));
    if (!d->encoded.isEmpty())
        visit(d->encoded.constData(), d->encoded.size());
    if (!d->image.isNull())
        visit(d->image.constBits(), d->image.sizeInBytes());
    // The vector form of a metafile takes about as much as the file it came from.
    if (d->renderer)
        visit(d->renderer.get(), d->encoded.size());
    // The caches are read under the lock because drawing may be filling them.
    std::lock_guard lock(d->cacheMutex);
    if (!d->keyed.isNull())
        visit(d->keyed.constBits(), d->keyed.sizeInBytes());
    for (const Data::ScaledCopy& copy : d->scaled)
        visit(copy.image.constBits(), copy.image.sizeInBytes());
}

QImage Picture::image() const {
    if (!d)
        return {};
    // Bitmaps, JPEG pictures and icons return the stored image; a metafile is rendered afresh at
    // its own size on every call.
    if (!d->renderer)
        return d->image;
    QImage rendered(d->size, QImage::Format_ARGB32_Premultiplied);
    if (rendered.isNull())
        return {};
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    // The painter draws on an image, so a metafile within kMaxScreenCopyPixels also leaves a
    // scaled copy of its own size in the cache.
    draw(painter, QRectF(QPointF(0, 0), QSizeF(d->size)));
    return rendered;
}

void Picture::draw(QPainter& painter, const QRectF& target, bool transparent,
                   std::optional<QRgb> transparentColor) const {
    // Nothing is drawn for a null picture or an empty target.
    if (!d || target.isEmpty())
        return;
    std::lock_guard lock(d->cacheMutex);
    std::optional<QRgb> key;
    // Only bitmaps are colour-keyed; a transparent request for a JPEG, icon or metafile draws it
    // as it is.
    if (transparent && d->kind == PictureKind::Bitmap)
        key = transparentColor.value_or(defaultTransparentColour(d->image));
    // On screen: a metafile is played once per size; a picture much larger than its place,
    // when smooth drawing is asked for, is shrunk once by averaging (bilinear sampling at every
    // paint is slower and shimmers at large reductions). Unsmoothed drawing samples, as asked.
    const QTransform toDevice = painter.deviceTransform();
    // The cached path needs a raster or OpenGL painter whose transform only moves and scales;
    // rotation, shear, printers and PDF draw from the full picture.
    if (drawsOnScreen(painter) && toDevice.type() <= QTransform::TxScale) {
        const QSize deviceSize = toDevice.mapRect(target).size().toSize();
        const qint64 devicePixels = qint64(deviceSize.width()) * deviceSize.height();
        const qint64 sourcePixels = qint64(d->size.width()) * d->size.height();
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        // Example: a 2000 × 2000 photo drawn smoothly into 400 × 300 device pixels has 4 000 000
        // source pixels against 2 × 120 000, so a scaled copy is made and kept. A metafile is kept
        // at any size up to 4096 × 4096 device pixels.
        const bool worthKeeping =
            d->renderer ? devicePixels <= kMaxScreenCopyPixels : smooth && sourcePixels > 2 * devicePixels;
        if (!deviceSize.isEmpty() && worthKeeping) {
            painter.drawImage(target, d->scaledImage(deviceSize, key));
            return;
        }
    }
    // Direct drawing, where a metafile is played as vectors at the painter's resolution.
    if (d->renderer)
        d->renderer->render(&painter, target);
    else
        painter.drawImage(target, key ? d->keyedImage(*key) : d->image);
}

void Picture::drawWindow(QPainter& painter, const QRectF& source, const QRectF& target) const {
    // `source` is a window in picture pixels and may reach beyond the picture.
    if (!d || source.isEmpty() || target.isEmpty())
        return;
    const QRectF bounds(QPointF(0, 0), QSizeF(d->size));
    const QRectF shown = source & bounds;
    // Window pixels to target units, along each axis.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    // Maps picture pixels into target coordinates at the window's scale: source (-10, 0, 20, 10)
    // into target (0, 0, 40, 20) gives sx = sy = 2, and the shown part (0, 0, 10, 10) lands at
    // (20, 0, 20, 20).
    const auto toTarget = [&](const QRectF& r) {
        return QRectF(target.left() + (r.left() - source.left()) * sx,
                      target.top() + (r.top() - source.top()) * sy, r.width() * sx, r.height() * sy);
    };
    painter.save();
    // The parts of the window beyond the picture show white.
    if (shown != source)
        painter.fillRect(target, Qt::white);
    if (!shown.isEmpty()) {
        std::lock_guard lock(d->cacheMutex);
        if (d->renderer) {
            // A metafile is played whole at the window's scale and clipped to the target; restore
            // undoes the clip.
            painter.setClipRect(target, Qt::IntersectClip);
            d->renderer->render(&painter, toTarget(bounds));
        } else {
            // A raster picture draws only its visible sub-rectangle, without colour keying.
            painter.drawImage(toTarget(shown), d->image, shown);
        }
    }
    painter.restore();
}

bool Picture::save(const QString& path, QString* error) const {
    if (!d) {
        setError(error, PictureMessages::notAPicture());
        return false;
    }
    // A failed write leaves the previous file as it was.
    QSaveFile file(path);
    // QSaveFile writes a temporary file and replaces the target on commit; the fallback lets it
    // write straight to the target where no temporary file can be made.
    file.setDirectWriteFallback(true);
    // A short write counts as a failure, like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(d->encoded) != d->encoded.size() || !file.commit()) {
        setError(error, PictureMessages::cannotWrite(path, file.errorString()));
        return false;
    }
    return true;
}

Picture convertToGrey(const Picture& picture, QString* error) {
    QByteArray jpeg;
    // A JPEG is greyed from its own bytes; a bitmap is first encoded as a JPEG of quality 100, so
    // both pass through the decoder's luminance channel.
    if (picture.kind() == PictureKind::Jpeg) {
        jpeg = picture.encoded();
    } else if (picture.kind() == PictureKind::Bitmap) {
        jpeg = JpegCodec::encode(picture.image(), 100, error);
        if (jpeg.isEmpty())
            return {};
    } else {
        setError(error, PictureMessages::notBitmapOrJpeg());
        return {};
    }
    QImage grey = JpegCodec::decode(jpeg, JpegCodec::Output::Grey, kMaxPicturePixels, error);
    // The second try encodes the decoded colours, so a CMYK file is greyed as it appears on
    // screen.
    if (grey.isNull() && picture.kind() == PictureKind::Jpeg) {
        // libjpeg gives no grey output for CMYK files: go through their colours as shown.
        jpeg = JpegCodec::encode(picture.image(), 100, error);
        if (!jpeg.isEmpty())
            grey = JpegCodec::decode(jpeg, JpegCodec::Output::Grey, kMaxPicturePixels, error);
    }
    if (grey.isNull())
        return {};
    const QByteArray greyJpeg = JpegCodec::encode(grey, 100, error);
    if (greyJpeg.isEmpty())
        return {};
    // Decoding the grey JPEG once more yields a Picture of kind Jpeg whose encoded bytes are that
    // file.
    return Picture::decode(greyJpeg, QStringLiteral("jpg"), error);
}

QString PictureMessages::notAPicture() {
    return QStringLiteral("Soubor není platný obrázek.");
}

QString PictureMessages::notOfKind(const QString& kindName) {
    return QStringLiteral("Soubor není platný obrázek typu %1.").arg(kindName);
}

QString PictureMessages::unsupportedExtension(const QString& extension) {
    return QStringLiteral(
               "Obrázky s příponou „.%1“ nelze načíst. Použijte obrázek typu JPG, BMP, ICO, EMF nebo WMF.")
        .arg(extension);
}

QString PictureMessages::damaged(const QString& detail) {
    const QString text = QStringLiteral("Obrázek je poškozený nebo neúplný.");
    // A non-empty detail is appended in parentheses after the fixed text.
    return detail.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(detail);
}

QString PictureMessages::tooLarge(int width, int height) {
    return QStringLiteral("Obrázek je příliš velký (%1 × %2 bodů); tak velký obrázek nelze načíst do paměti.")
        .arg(width)
        .arg(height);
}

QString PictureMessages::emptyPicture() {
    return QStringLiteral("Obrázek nemá žádné body (rozměr 0 × 0).");
}

QString PictureMessages::emptyMetafile() {
    return QStringLiteral("Metasoubor nemá platný rozměr.");
}

QString PictureMessages::metafileUnavailable(const QString& kindName) {
    return QStringLiteral("Obrázky typu %1 nelze v tomto systému vykreslit.").arg(kindName);
}

QString PictureMessages::cannotEncode(const QString& detail) {
    return QStringLiteral("Obrázek nelze uložit jako JPEG (%1).").arg(detail);
}

QString PictureMessages::cannotOpen(const QString& path, const QString& reason) {
    // Paths are shown with the platform's own separators.
    return QStringLiteral("Soubor „%1“ nelze otevřít (%2).").arg(QDir::toNativeSeparators(path), reason);
}

QString PictureMessages::cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Soubor „%1“ nelze zapsat (%2).").arg(QDir::toNativeSeparators(path), reason);
}

QString PictureMessages::fileTooLarge() {
    return QStringLiteral("Soubor je příliš velký na obrázek.");
}

QString PictureMessages::notBitmapOrJpeg() {
    return QStringLiteral("Tento obrázek není typu BMP ani JPG, nelze provést !");
}
