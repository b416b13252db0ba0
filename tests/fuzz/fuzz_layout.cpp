// The layout reader: any file gives fifteen rectangles, and those written back into the same
// file read back the same.

#include "FuzzSupport.h"
#include "cover/CoverDocument.h"
#include "persist/IniFile.h"
#include "persist/LayoutFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("input.pod"));
    CoverDocument document;
    LayoutFile::load(path, document);
    const LayoutFile::Rectangles read = LayoutFile::rectanglesOf(document);
    QString error;
    FUZZ_CHECK(LayoutFile::save(path, document, &error));
    CoverDocument again;
    LayoutFile::load(path, again);
    FUZZ_CHECK(LayoutFile::rectanglesOf(again) == read);
    return 0;
}
