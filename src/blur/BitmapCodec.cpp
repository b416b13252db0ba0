/*
 * Reads and writes BMP files for the blur. openBitmap parses the file header and the info header
 * through the stdio stream, checks depth, compression and that the pixel data fits the file's
 * length, then returns a BitmapReader that fetches rows with pread at computed offsets, last file
 * row first for bottom-up files. readBitmap allocates a Bitmap and pulls every row through that
 * reader. bitmapWriter builds the header (with a grey palette for 8-bit pictures), sizes the file
 * and returns a BitmapWriter that places each batch of rows with pwritev; writeBitmap feeds it a
 * whole picture.
 */
#include "blur/BitmapCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace zastrel {

namespace {

// The fixed BMP file header holds the signature, the file size, two reserved words and the pixel
// offset, which sits at byte 10.
constexpr long long kFileHeaderSize = 14;
// Longer info headers, up to 4096 bytes here, are accepted too, since every field read here lies
// in their first 40 bytes.
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12; // the old OS/2 header with 16-bit sizes
constexpr std::uint32_t kUncompressed = 0;

// Little-endian, low byte first; e.g. the bytes {0x34, 0x12} give 0x1234.
std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

const char* const kDamaged = "soubor je poškozený nebo neúplný";

// Puts both sizes into messages as width × height.
std::string sizeText(long long width, long long height) {
    return std::to_string(width) + " × " + std::to_string(height) + " bodů";
}

std::string writeProblem(int error) {
    return std::string("zápis selhal: ") + std::strerror(error);
}

// The header fields the reader needs, made the same for both kinds of info header.
struct Header {
    std::uint32_t pixelOffset = 0;
    long long width = 0;
    long long height = 0; // negative: rows stored top to bottom
    int bitCount = 0;
    std::uint32_t compression = 0;
};

// Reads from the stream's current position, so the file must be at its start; the first 18 bytes
// are the file header plus the info header's 4-byte length, and that length decides how many more
// bytes are read.
bool readHeader(std::FILE* file, Header& header, std::string* problem) {
    std::array<std::uint8_t, kFileHeaderSize + 4> start{};
    if (std::fread(start.data(), 1, start.size(), file) != start.size() || start[0] != 'B' ||
        start[1] != 'M') {
        *problem = kDamaged;
        return false;
    }
    header.pixelOffset = u32(&start[10]);
    const std::uint32_t infoSize = u32(&start[14]);
    // Only exactly 12, or 40 to 4096, passes; e.g. 0 or 5000 is refused before the vector below is
    // sized from it.
    if (infoSize != kCoreHeaderSize && (infoSize < kInfoHeaderSize || infoSize > 4096)) {
        *problem = "neznámá hlavička bitmapy";
        return false;
    }
    // The length field is already read, hence infoSize - 4; for the 12-byte header this leaves 8
    // bytes: width, height, planes and bit count, 16 bits each.
    std::vector<std::uint8_t> info(infoSize - 4);
    if (std::fread(info.data(), 1, info.size(), file) != info.size()) {
        *problem = kDamaged;
        return false;
    }
    if (infoSize == kCoreHeaderSize) {
        // These sizes are unsigned, so a file with this header is always read as bottom-up.
        header.width = u16(&info[0]);
        header.height = u16(&info[2]);
        header.bitCount = u16(&info[6]);
        header.compression = kUncompressed;
    } else {
        // Read as signed 32-bit: a negative height marks a top-down file, and a width whose top
        // bit is set becomes negative and is refused later.
        header.width = std::int32_t(u32(&info[0]));
        header.height = std::int32_t(u32(&info[4]));
        header.bitCount = u16(&info[10]);
        header.compression = u32(&info[12]);
    }
    return true;
}

// Rows of an uncompressed 24-bit file, read where they lie: a file stored bottom to top is read
// from its end backwards.
class BitmapReader : public RowReader {
public:
    // Keeps the descriptor rather than the stream, so pread leaves the stream's position alone;
    // the width, height and depth are the base class's fields.
    BitmapReader(int descriptor, int width, int height, long long pixelOffset, long long fileStride,
                 bool bottomUp)
        : m_descriptor(descriptor), m_pixelOffset(pixelOffset), m_fileStride(fileStride),
          m_bottomUp(bottomUp) {
        m_width = width;
        m_height = height;
        m_bitsPerPixel = 24;
    }

    // Rows come out in picture order, top first, continuing where the previous call stopped;
    // asking for more rows than remain fails before anything is read.
    bool read(std::uint8_t* first, std::size_t stride, int count, std::string* problem) override {
        if (count < 0 || count > m_height - m_next) {
            *problem = kDamaged;
            return false;
        }
        for (int i = 0; i < count; ++i, ++m_next) {
            // E.g. a bottom-up picture of height 4: its row 0 is file row 3, at pixelOffset + 3 ×
            // fileStride.
            const long long fileRow = m_bottomUp ? m_height - 1 - m_next : m_next;
            if (!readFully(first + std::size_t(i) * stride, m_pixelOffset + fileRow * m_fileStride)) {
                *problem = kDamaged;
                return false;
            }
        }
        return true;
    }

private:
    // Loops because pread may return fewer bytes than asked; a return of 0 (end of file), or an
    // error other than EINTR, fails the row.
    bool readFully(std::uint8_t* row, long long offset) const {
        std::size_t done = 0;
        while (done < rowBytes()) {
            const ssize_t got = pread(m_descriptor, row + done, rowBytes() - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

    int m_descriptor;
    long long m_pixelOffset;
    long long m_fileStride;
    bool m_bottomUp;
    int m_next = 0;
};

// Little-endian, as every BMP field is stored.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(v >> shift));
}

// Writes all pieces at an absolute offset in one call, retrying while interrupted; it clears the
// pieces whether or not it succeeds, so the caller can refill the same vector.
bool writeFully(int descriptor, std::vector<iovec>& pieces, long long offset, std::string* problem) {
    std::size_t total = 0;
    for (const iovec& piece : pieces)
        total += piece.iov_len;
    ssize_t written;
    do
        written = pwritev(descriptor, pieces.data(), int(pieces.size()), off_t(offset));
    while (written < 0 && errno == EINTR);
    pieces.clear();
    if (written < 0) {
        *problem = writeProblem(errno);
        return false;
    }
    // A regular file takes less than asked only when the disk is full.
    if (std::size_t(written) != total) {
        *problem = writeProblem(ENOSPC);
        return false;
    }
    return true;
}

// Rows stored bottom to top: the file is sized first, then every row written into its place.
class BitmapWriter : public RowWriter {
public:
    // rowBytes is width × bytes per pixel; fileStride is that rounded up to four bytes, and the
    // gap after each row is written from a static zero buffer.
    BitmapWriter(int descriptor, int width, int height, long long rowBytes, long long fileStride,
                 long long pixelOffset)
        : m_descriptor(descriptor), m_height(height), m_rowBytes(std::size_t(rowBytes)),
          m_fileStride(fileStride), m_pixelOffset(pixelOffset) {}

    bool write(const std::uint8_t* first, std::size_t stride, int count, std::string* problem) override {
        if (count < 0 || count > m_height - m_next) {
            *problem = "řádků je víc než obrázek má";
            return false;
        }
        static const std::uint8_t padding[3] = {0, 0, 0};
        // E.g. width 5 at 24 bits: 16 - 15 gives 1 byte of padding after each row.
        const std::size_t pad = std::size_t(m_fileStride) - m_rowBytes;
        // The rows y .. y + n - 1 lie in the file as one stretch, the lowest row first.
        std::vector<iovec> pieces;
        while (count > 0) {
            const int n = std::min(count, kRowsPerWrite);
            // The batch is queued from its last row back to its first, because the file holds the
            // picture's bottom row first.
            for (int i = n - 1; i >= 0; --i) {
                pieces.push_back({const_cast<std::uint8_t*>(first + std::size_t(i) * stride), m_rowBytes});
                if (pad > 0)
                    pieces.push_back({const_cast<std::uint8_t*>(padding), pad});
            }
            // E.g. height 10, nothing written yet, n = 4: picture rows 0..3 are file rows 9..6, so
            // the stretch starts at file row 6 with picture row 3.
            const long long lowest = m_height - 1 - (m_next + n - 1);
            if (!writeFully(m_descriptor, pieces, m_pixelOffset + lowest * m_fileStride, problem))
                return false;
            first += std::size_t(n) * stride;
            count -= n;
            m_next += n;
        }
        return true;
    }

    bool finish(std::string* problem) override {
        // Succeeds only when every row of the picture has been handed to write.
        if (m_next != m_height) {
            *problem = "obrázek není celý";
            return false;
        }
        return true;
    }

private:
    static constexpr int kRowsPerWrite = 256; // two pieces a row, within the system's IOV_MAX
    int m_descriptor;
    int m_height;
    std::size_t m_rowBytes;
    long long m_fileStride;
    long long m_pixelOffset;
    int m_next = 0;
};

} // namespace

// Anything but uncompressed 24-bit gives OtherDepth without touching reader, so the caller can
// decode it another way; reader is set only when Read is returned.
BitmapRead openBitmap(std::FILE* file, long long fileSize, std::unique_ptr<RowReader>& reader,
                      std::string* problem) {
    Header header;
    if (!readHeader(file, header, problem))
        return BitmapRead::Failed;
    if (header.bitCount != 24 || header.compression != kUncompressed)
        return BitmapRead::OtherDepth;

    // Each size below fits a long long (width and height are at most 2^31), except the pixel
    // data's length, which is computed with overflow checks.
    const long long width = header.width;
    // A top-down file stores a negative height; rows is its magnitude, and -2^31 gives 2^31, which
    // is refused further down.
    const long long rows = header.height < 0 ? -header.height : header.height;
    if (width <= 0 || rows <= 0) {
        *problem =
            "obrázek má nulový rozměr " + std::to_string(width) + " × " + std::to_string(rows) + " bodů";
        return BitmapRead::Failed;
    }
    const long long rowBytes = width * 3;
    // E.g. width 5: rowBytes 15, fileStride 16.
    const long long fileStride = (rowBytes + 3) / 4 * 4;
    // Pixel data begins at the header's offset; an offset past the end of the file leaves 0 bytes
    // available.
    const long long available = std::max<long long>(0, fileSize - header.pixelOffset);
    // The last row's padding may be missing.
    long long pixelBytes = 0;
    // The bytes needed are (rows - 1) × fileStride + rowBytes; e.g. width 5 and 3 rows need 16 × 2
    // + 15 = 47.
    const bool representable = !__builtin_mul_overflow(fileStride, rows - 1, &pixelBytes) &&
                               !__builtin_add_overflow(pixelBytes, rowBytes, &pixelBytes);
    if (!representable || pixelBytes > available) {
        *problem = "soubor je neúplný: obrázek " + sizeText(width, rows) + " potřebuje " +
                   (representable ? std::to_string(pixelBytes)
                                  : std::string("víc než ") + std::to_string(LLONG_MAX)) +
                   " bajtů obrazových dat, soubor jich má " + std::to_string(available);
        return BitmapRead::Failed;
    }
    if (rows > INT_MAX) {
        *problem = "obrázek " + sizeText(width, rows) + " je příliš velký, nelze pro něj vyhradit paměť";
        return BitmapRead::Failed;
    }
    // A positive height means bottom-up storage; the reader uses the stream's descriptor, so the
    // stream must stay open while the reader is used.
    reader = std::make_unique<BitmapReader>(fileno(file), int(width), int(rows), header.pixelOffset,
                                            fileStride, header.height > 0);
    return BitmapRead::Read;
}

BitmapRead readBitmap(std::FILE* file, long long fileSize, Bitmap& bitmap, std::string* problem) {
    std::unique_ptr<RowReader> reader;
    const BitmapRead opened = openBitmap(file, fileSize, reader, problem);
    if (opened != BitmapRead::Read)
        return opened;
    // Memory is taken only after openBitmap has checked that the file really holds this many rows.
    if (!bitmap.allocate(reader->width(), reader->height(), 24)) {
        *problem = "obrázek " + sizeText(reader->width(), reader->height()) +
                   " je příliš velký, nelze pro něj vyhradit paměť";
        return BitmapRead::Failed;
    }
    if (!reader->read(bitmap.pixels(), bitmap.bytesPerLine(), reader->height(), problem)) {
        // After a failed read the partly filled block is freed, so the caller is left with an
        // empty bitmap.
        bitmap = Bitmap();
        return BitmapRead::Failed;
    }
    return BitmapRead::Read;
}

std::unique_ptr<RowWriter> bitmapWriter(std::FILE* file, int width, int height, int bitsPerPixel,
                                        std::string* problem) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 8)) {
        *problem = "není co uložit";
        return nullptr;
    }
    const int bytesPerPixel = bitsPerPixel / 8;
    std::vector<std::uint8_t> palette;
    // 256 entries of blue, green, red and a zero byte, entry i holding grey level i, so a pixel
    // value is its own grey level.
    if (bytesPerPixel == 1) {
        for (int level = 0; level < 256; ++level)
            palette.insert(palette.end(), {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level), 0});
    }
    const long long rowBytes = (long long)width * bytesPerPixel;
    const long long fileStride = (rowBytes + 3) / 4 * 4;
    // E.g. 14 + 40 = 54 bytes for a 24-bit picture; 14 + 40 + 1024 = 1078 for an 8-bit one.
    const long long pixelOffset = kFileHeaderSize + kInfoHeaderSize + (long long)palette.size();
    const long long fileSize = pixelOffset + fileStride * height;
    // The header stores the file size in 32 bits; e.g. a 24-bit picture of 40000 × 40000 needs
    // about 4.8 billion bytes and is refused.
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) {
        *problem = "obrázek je pro formát BMP příliš velký";
        return nullptr;
    }
    std::vector<std::uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    put32(head, std::uint32_t(fileSize));
    put32(head, 0);
    put32(head, std::uint32_t(pixelOffset));
    put32(head, kInfoHeaderSize);
    put32(head, std::uint32_t(width));
    put32(head, std::uint32_t(height)); // positive: rows stored bottom to top
    // One colour plane.
    put16(head, 1);
    put16(head, std::uint32_t(bytesPerPixel * 8));
    put32(head, kUncompressed);
    // The pixel data's length; the zeros that follow are the resolutions and the count of
    // important colours.
    put32(head, std::uint32_t(fileStride * height));
    put32(head, 0);
    put32(head, 0);
    // Palette entries: 256 for grey pictures, none for 24-bit ones.
    put32(head, std::uint32_t(palette.size() / 4));
    put32(head, 0);
    head.insert(head.end(), palette.begin(), palette.end());

    // Rows go straight to the file at their positions; nothing may wait in the stream's buffer.
    const int descriptor = fileno(file);
    // ftruncate gives the file its final length up front, so each batch of rows can be written at
    // its own offset inside it.
    if (std::fflush(file) != 0 || ftruncate(descriptor, off_t(fileSize)) != 0) {
        *problem = writeProblem(errno);
        return nullptr;
    }
    std::vector<iovec> pieces{{head.data(), head.size()}};
    if (!writeFully(descriptor, pieces, 0, problem))
        return nullptr;
    return std::make_unique<BitmapWriter>(descriptor, width, height, rowBytes, fileStride, pixelOffset);
}

bool writeBitmap(const BitmapView& picture, std::FILE* file, std::string* problem) {
    // A null pixel pointer is refused here; size and depth are checked by bitmapWriter.
    if (picture.pixels == nullptr) {
        *problem = "není co uložit";
        return false;
    }
    const std::unique_ptr<RowWriter> writer =
        bitmapWriter(file, picture.width, picture.height, picture.bitsPerPixel, problem);
    // All rows go in one call, top first, and finish then confirms that none is missing.
    return writer && writer->write(picture.pixels, picture.bytesPerLine, picture.height, problem) &&
           writer->finish(problem);
}

} // namespace zastrel
