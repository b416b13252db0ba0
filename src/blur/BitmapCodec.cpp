#include "blur/BitmapCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace zastrel {

namespace {

constexpr long long kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12; // the old OS/2 header with 16-bit sizes
constexpr std::uint32_t kUncompressed = 0;

std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

const char* const kDamaged = "soubor je poškozený nebo neúplný";

struct Header {
    std::uint32_t pixelOffset = 0;
    long long width = 0;
    long long height = 0; // negative: rows stored top to bottom
    int bitCount = 0;
    std::uint32_t compression = 0;
};

bool readHeader(std::FILE* file, Header& header, std::string* problem) {
    std::array<std::uint8_t, kFileHeaderSize + 4> start{};
    if (std::fread(start.data(), 1, start.size(), file) != start.size() || start[0] != 'B' ||
        start[1] != 'M') {
        *problem = kDamaged;
        return false;
    }
    header.pixelOffset = u32(&start[10]);
    const std::uint32_t infoSize = u32(&start[14]);
    if (infoSize != kCoreHeaderSize && (infoSize < kInfoHeaderSize || infoSize > 4096)) {
        *problem = "neznámá hlavička bitmapy";
        return false;
    }
    std::vector<std::uint8_t> info(infoSize - 4);
    if (std::fread(info.data(), 1, info.size(), file) != info.size()) {
        *problem = kDamaged;
        return false;
    }
    if (infoSize == kCoreHeaderSize) {
        header.width = u16(&info[0]);
        header.height = u16(&info[2]);
        header.bitCount = u16(&info[6]);
        header.compression = kUncompressed;
    } else {
        header.width = std::int32_t(u32(&info[0]));
        header.height = std::int32_t(u32(&info[4]));
        header.bitCount = u16(&info[10]);
        header.compression = u32(&info[12]);
    }
    return true;
}

} // namespace

BitmapRead readBitmap(std::FILE* file, long long fileSize, Bitmap& bitmap, std::string* problem) {
    Header header;
    if (!readHeader(file, header, problem))
        return BitmapRead::Failed;
    if (header.bitCount != 24 || header.compression != kUncompressed)
        return BitmapRead::OtherDepth;

    const long long width = header.width;
    const long long rows = header.height < 0 ? -header.height : header.height;
    if (width <= 0 || rows <= 0) {
        *problem =
            "obrázek má nulový rozměr " + std::to_string(width) + " × " + std::to_string(rows) + " bodů";
        return BitmapRead::Failed;
    }
    const long long rowBytes = width * 3;
    const long long fileStride = (rowBytes + 3) / 4 * 4;
    // The last row's padding may be missing.
    const long long pixelBytes = fileStride * (rows - 1) + rowBytes;
    if (header.pixelOffset + pixelBytes > fileSize) {
        *problem = "soubor je neúplný: obrázek " + std::to_string(width) + " × " + std::to_string(rows) +
                   " bodů potřebuje " + std::to_string(pixelBytes) +
                   " bajtů obrazových dat, soubor jich má " +
                   std::to_string(std::max<long long>(0, fileSize - header.pixelOffset));
        return BitmapRead::Failed;
    }
    if (!bitmap.allocate(width, rows, 24)) {
        *problem = "obrázek " + std::to_string(width) + " × " + std::to_string(rows) +
                   " bodů je příliš velký, nelze pro něj vyhradit paměť";
        return BitmapRead::Failed;
    }
    if (std::fseek(file, long(header.pixelOffset), SEEK_SET) != 0) {
        *problem = kDamaged;
        return BitmapRead::Failed;
    }
    const bool bottomUp = header.height > 0;
    std::uint8_t padding[3];
    for (long long i = 0; i < rows; ++i) {
        const int y = int(bottomUp ? rows - 1 - i : i);
        const std::size_t pad = i + 1 < rows ? std::size_t(fileStride - rowBytes) : 0;
        if (std::fread(bitmap.row(y), 1, std::size_t(rowBytes), file) != std::size_t(rowBytes) ||
            std::fread(padding, 1, pad, file) != pad) {
            *problem = kDamaged;
            bitmap = Bitmap();
            return BitmapRead::Failed;
        }
    }
    return BitmapRead::Read;
}

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(v >> shift));
}
} // namespace

bool writeBitmap(const BitmapView& picture, std::FILE* file, std::string* problem) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        *problem = "není co uložit";
        return false;
    }
    const int bytesPerPixel = picture.bitsPerPixel / 8;
    std::vector<std::uint8_t> palette;
    if (bytesPerPixel == 1) {
        for (int level = 0; level < 256; ++level)
            palette.insert(palette.end(), {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level), 0});
    }
    const long long rowBytes = (long long)picture.width * bytesPerPixel;
    const long long fileStride = (rowBytes + 3) / 4 * 4;
    const long long pixelOffset = kFileHeaderSize + kInfoHeaderSize + (long long)palette.size();
    const long long fileSize = pixelOffset + fileStride * picture.height;
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) {
        *problem = "obrázek je pro formát BMP příliš velký";
        return false;
    }
    std::vector<std::uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    put32(head, std::uint32_t(fileSize));
    put32(head, 0);
    put32(head, std::uint32_t(pixelOffset));
    put32(head, kInfoHeaderSize);
    put32(head, std::uint32_t(picture.width));
    put32(head, std::uint32_t(picture.height)); // positive: rows stored bottom to top
    put16(head, 1);
    put16(head, std::uint32_t(bytesPerPixel * 8));
    put32(head, kUncompressed);
    put32(head, std::uint32_t(fileStride * picture.height));
    put32(head, 0);
    put32(head, 0);
    put32(head, std::uint32_t(palette.size() / 4));
    put32(head, 0);
    head.insert(head.end(), palette.begin(), palette.end());
    bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size();
    const std::uint8_t padding[3] = {0, 0, 0};
    const std::size_t pad = std::size_t(fileStride - rowBytes);
    for (int y = picture.height - 1; written && y >= 0; --y) {
        written = std::fwrite(picture.row(y), 1, std::size_t(rowBytes), file) == std::size_t(rowBytes) &&
                  std::fwrite(padding, 1, pad, file) == pad;
    }
    if (!written)
        *problem = "zápis selhal";
    return written;
}

} // namespace zastrel
