// The blur tool's bitmap files: the whole-picture reader and the row reader the streaming blur
// uses. A picture that reads is written and read again, and must come back pixel for pixel.

#include "FuzzSupport.h"
#include "blur/BitmapCodec.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Deleter that calls fclose; each File below is scoped so the stream closes, and a written copy is
// flushed, before the same path is opened again.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open(const QString& path, const char* mode) {
    File file(std::fopen(QFile::encodeName(path).constData(), mode));
    // Abort rather than return, since every path opened here was just written by this run.
    if (!file)
        std::abort();
    return file;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("input.bmp"));
    std::string problem;
    {
        File file = open(path, "rb");
        std::unique_ptr<zastrel::RowReader> rows;
        // First pass: the streaming reader, given the input's byte length, reads rows until the
        // height or the first failed read.
        if (zastrel::openBitmap(file.get(), (long long)size, rows, &problem) == zastrel::BitmapRead::Read) {
            std::vector<std::uint8_t> row(rows->rowBytes() + 1);
            for (int y = 0; y < rows->height(); ++y) {
                if (!rows->read(row.data(), row.size(), 1, &problem))
                    break;
            }
        }
    }
    zastrel::Bitmap bitmap;
    {
        File file = open(path, "rb");
        // Input the whole-picture reader refuses ends the run normally; only pictures that read go
        // on to the round trip.
        if (zastrel::readBitmap(file.get(), (long long)size, bitmap, &problem) != zastrel::BitmapRead::Read)
            return 0;
    }
    const QString copyPath = QDir(FuzzSupport::scratchFolder()).filePath(QStringLiteral("copy.bmp"));
    {
        File copy = open(copyPath, "wb");
        // A picture that read must write back without error.
        FUZZ_CHECK(zastrel::writeBitmap(zastrel::BitmapView::of(bitmap), copy.get(), &problem));
    }
    zastrel::Bitmap again;
    File copy = open(copyPath, "rb");
    // Size taken from disk, after the writing scope closed the copy.
    const long long copySize = QFileInfo(copyPath).size();
    FUZZ_CHECK(zastrel::readBitmap(copy.get(), copySize, again, &problem) == zastrel::BitmapRead::Read);
    FUZZ_CHECK(again.width() == bitmap.width() && again.height() == bitmap.height() &&
               again.bitsPerPixel() == bitmap.bitsPerPixel());
    // Compares width times bytes per pixel per row, for example 3 pixels at 24 bits gives 9 bytes,
    // so any row padding is not compared.
    const std::size_t rowBytes = std::size_t(bitmap.width()) * std::size_t(bitmap.bitsPerPixel() / 8);
    for (int y = 0; y < bitmap.height(); ++y)
        FUZZ_CHECK(std::memcmp(bitmap.row(y), again.row(y), rowBytes) == 0);
    return 0;
}
