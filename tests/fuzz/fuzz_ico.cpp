// The designer's icon decoding: the largest image of an icon file, through Qt's reader.

#include "FuzzSupport.h"
#include "cover/Picture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const Picture picture = Picture::decode(FuzzSupport::bytesOf(data, size), QStringLiteral("ico"), &error);
    FUZZ_CHECK(picture.isNull() != error.isEmpty());
    return 0;
}
