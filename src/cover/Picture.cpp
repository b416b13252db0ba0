#include "cover/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

// Interim decoder on Qt's image readers; JPEG through libjpeg and the metafiles follow.
struct Picture::Data {
    PictureKind kind = PictureKind::None;
    QByteArray encoded;
    QImage image;
};

namespace {
PictureKind sniff(const QByteArray& bytes) {
    if (bytes.startsWith("BM"))
        return PictureKind::Bitmap;
    if (bytes.startsWith("\xFF\xD8"))
        return PictureKind::Jpeg;
    if (bytes.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return PictureKind::Icon;
    return PictureKind::None;
}
} // namespace

Picture Picture::decode(const QByteArray& bytes, const QString& extension, QString* error) {
    const QString ext = extension.toLower();
    PictureKind wanted = PictureKind::None;
    if (ext == QLatin1String("bmp"))
        wanted = PictureKind::Bitmap;
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        wanted = PictureKind::Jpeg;
    else if (ext == QLatin1String("ico"))
        wanted = PictureKind::Icon;
    else if (!ext.isEmpty()) {
        if (error)
            *error = QStringLiteral("Neznámá přípona obrázku: .%1").arg(extension);
        return {};
    }
    const PictureKind found = sniff(bytes);
    if (found == PictureKind::None || (wanted != PictureKind::None && wanted != found)) {
        if (error)
            *error = QStringLiteral("Soubor není platný obrázek.");
        return {};
    }
    QImage image;
    image.loadFromData(bytes);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Obrázek je poškozený.");
        return {};
    }
    Picture p;
    p.d = std::make_shared<Data>(Data{found, bytes, image});
    return p;
}

Picture Picture::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return decode(file.readAll(), QFileInfo(path).suffix(), error);
}

Picture Picture::fromImage(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    Picture p;
    p.d = std::make_shared<Data>(Data{PictureKind::Bitmap, bytes, image});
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
    return d ? d->image.size() : QSize();
}

QImage Picture::image() const {
    return d ? d->image : QImage();
}

void Picture::draw(QPainter& painter, const QRectF& target, bool transparent) const {
    if (!d)
        return;
    painter.drawImage(target, d->image);
}

bool Picture::save(const QString& path, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded()) != encoded().size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

Picture convertToGrey(const Picture& picture) {
    return {};
}
