#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The one libjpeg session of both programs, in plain C++: reading and writing JPEG files row by
// row, from memory or an open file. A libjpeg error never ends the process and never unwinds
// through libjpeg: it comes back as a false result with a Failure and libjpeg's own text, and
// the session is dead from then on. Messages for the user are the caller's business.
namespace jpeg {

// How much a file may make the decoder do. Checked before anything of the picture's size is
// allocated: the pixel count as soon as the header is read, libjpeg's working memory (the
// coefficient buffers of progressive files) when it asks for it, the scans while it reads them.
struct Limits {
    std::int64_t maxPixels = std::int64_t(65500) * 65500; // the largest picture JPEG can declare
    long maxLibjpegMemory = 1536L * 1024 * 1024;
    // More scans than any sensible progressive JPEG has; crafted files with thousands of tiny
    // scans would otherwise keep the decoder busy for minutes.
    int maxScans = 1000;
};

enum class Failure {
    None,
    Damaged,            // not a JPEG, broken data, or the data ends before the picture does
    TooLarge,           // more pixels than the limit, or more working memory than allowed
    UnsupportedColours, // the pixel layout asked for cannot be made from the file's colours
    WriteFailed,        // the output file could not be written
};

// What a file stores.
enum class Colours { Grey, Colour, Cmyk }; // Colour: YCbCr or RGB; Cmyk: CMYK or YCCK

// Pixels in memory, bytes in address order.
enum class Layout {
    Grey8,  // one byte; from a colour file its luminance exactly as libjpeg computes it
    Bgr24,  // blue, green, red
    Rgb24,  // red, green, blue
    Bgra32, // blue, green, red, 255 (QImage::Format_RGB32 on a little-endian machine)
    Argb32, // 255, red, green, blue (the same on a big-endian one)
    Cmyk32, // the file's four inks, as stored (only from a CMYK file)
};
int bytesPerPixel(Layout layout);

class Decoder {
public:
    explicit Decoder(const Limits& limits = {});
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Reads the header from `size` bytes that must outlive the decoder, or from an open file
    // (read from its current position on). Refuses a picture over the pixel limit here.
    bool openMemory(const void* data, std::size_t size);
    bool openFile(std::FILE* file);

    // Known once a header is read.
    int width() const;
    int height() const;
    Colours colours() const;
    // A CMYK file written by Adobe software (inks inverted: 0 is full ink).
    bool adobeCmyk() const;

    // Starts decompression into `layout`. A progressive file is read whole here.
    bool start(Layout layout);
    // The next `count` rows, top to bottom, `stride` bytes apart. A file that ends before its
    // last row fails as damaged rather than filling the rest with grey.
    bool readRows(std::uint8_t* first, std::size_t stride, int count);
    int rowsRead() const;

    Failure failure() const;
    // libjpeg's description of the failure (English), or the library's own for a refusal.
    const std::string& message() const;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The file receives the JPEG as the rows come; without one, the bytes collect in memory.
    bool openFile(std::FILE* file);
    bool openMemory();

    // A baseline JFIF file of `quality` (1 to 100). `layout` is Grey8 (a one-channel JPEG),
    // Bgr24 or Rgb24 (a colour one).
    bool start(int width, int height, Layout layout, int quality);
    bool writeRows(const std::uint8_t* first, std::size_t stride, int count);
    // Writes what is pending and the end of the file.
    bool finish();

    // The encoded bytes, after finish(), when writing to memory.
    const std::uint8_t* data() const;
    std::size_t size() const;

    Failure failure() const;
    const std::string& message() const;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

} // namespace jpeg
