// The designer's JPEG decoding: a picture file as the loader reads it, then the black-and-white
// conversion, which decodes again with grey output.

#include "FuzzSupport.h"
#include "cover/Picture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const Picture picture = Picture::decode(FuzzSupport::bytesOf(data, size), QStringLiteral("jpg"), &error);
    FUZZ_CHECK(picture.isNull() != error.isEmpty());
    if (!picture.isNull() && qint64(picture.size().width()) * picture.size().height() <= 4'000'000)
        convertToGrey(picture, &error);
    return 0;
}
