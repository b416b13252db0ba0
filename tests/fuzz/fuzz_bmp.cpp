// The designer's bitmap decoding: the header checks, then Qt's reader; a bitmap that decodes is
// also drawn with its transparent colour left out.

#include "FuzzSupport.h"
#include "cover/Picture.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const Picture picture = Picture::decode(FuzzSupport::bytesOf(data, size), QStringLiteral("bmp"), &error);
    FUZZ_CHECK(picture.isNull() != error.isEmpty());
    if (!picture.isNull() && qint64(picture.size().width()) * picture.size().height() <= 4'000'000) {
        QImage canvas(32, 32, QImage::Format_RGB32);
        QPainter painter(&canvas);
        picture.draw(painter, QRectF(0, 0, 32, 32), true);
    }
    return 0;
}
