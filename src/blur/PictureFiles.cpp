#include "blur/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "blur/BitmapCodec.h"
#include "blur/JpegCodec.h"

namespace zastrel {

QImage loadPicture(const QString& path, QString* error) {
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("„%1“ je složka, ne soubor s obrázkem.").arg(shown);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Soubor „%1“ nelze otevřít: %2.").arg(shown, file.errorString());
        return {};
    }
    const QByteArray start = file.peek(3);
    QString problem;
    QImage picture;
    if (start.startsWith("BM")) {
        picture = readBitmap(file, &problem);
    } else if (start == QByteArray("\xFF\xD8\xFF", 3)) {
        picture = readJpeg(file, &problem);
    } else {
        *error = QStringLiteral("Soubor „%1“ není obrázek BMP ani JPEG.").arg(shown);
        return {};
    }
    if (picture.isNull())
        *error = QStringLiteral("Obrázek „%1“ nelze načíst: %2.").arg(shown, problem);
    return picture;
}

namespace {
template <class Write> bool saveCompletely(const QString& path, QString* error, Write write) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    QString problem;
    if (!file.open(QIODevice::WriteOnly)) {
        problem = file.errorString();
    } else if (!write(file, &problem)) {
        file.cancelWriting();
    } else if (!file.commit()) {
        problem = file.errorString();
    } else {
        return true;
    }
    *error = QStringLiteral("Soubor „%1“ nelze uložit: %2.").arg(shown, problem);
    return false;
}
} // namespace

bool saveBitmap(const QImage& picture, const QString& path, QString* error) {
    return saveCompletely(path, error, [&](QIODevice& device, QString* problem) {
        return writeBitmap(picture, device, problem);
    });
}

bool saveJpeg(const QImage& picture, const QString& path, int quality, QString* error) {
    return saveCompletely(path, error, [&](QIODevice& device, QString* problem) {
        return writeJpeg(picture, device, quality, problem);
    });
}

ExchangeFormat exchangeFormatFor(const QString& path) {
    const QString ending = QFileInfo(path).fileName().right(4).toUpper();
    if (ending == QLatin1String(".BMP"))
        return ExchangeFormat::Bitmap;
    if (ending == QLatin1String(".JPG"))
        return ExchangeFormat::Jpeg;
    return ExchangeFormat::Nothing;
}

} // namespace zastrel
