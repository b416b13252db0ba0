// WMF files as the converter program takes them, converted through libwmf.

#include "MetafileFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzMetafile(data, size, MetafileRecords::Kind::Windows);
}
