// The blur tool's JPEG files: the row reader the streaming blur uses, at the window's pixel
// limit, and the whole-picture reader.

#include "FuzzSupport.h"
#include "blur/JpegCodec.h"
#include "blur/PictureFiles.h"

#include <cstdio>
#include <vector>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open(const QString& path) {
    File file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        std::abort();
    return file;
}

// Whole pictures are decoded only up to this size here, so that each run stays short; the row
// reader goes up to the tool's own limit.
constexpr long long kWholePicturePixels = 4'000'000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("input.jpg"));
    std::string problem;
    {
        File file = open(path);
        std::unique_ptr<zastrel::RowReader> rows;
        if (zastrel::openJpeg(file.get(), zastrel::kMaxWholePicturePixels, rows, &problem)) {
            std::vector<std::uint8_t> row(rows->rowBytes());
            for (int y = 0; y < rows->height(); ++y) {
                if (!rows->read(row.data(), row.size(), 1, &problem))
                    break;
            }
        }
    }
    File file = open(path);
    zastrel::Bitmap bitmap;
    zastrel::readJpeg(file.get(), kWholePicturePixels, bitmap, &problem);
    return 0;
}
