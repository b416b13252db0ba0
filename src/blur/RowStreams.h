#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zastrel {

// A picture file read row by row, top to bottom, whatever order the file stores them in. Rows
// are laid out like a Bitmap's: 24 bits (blue, green, red) or 8 (grey) per pixel. Problems are
// messages without the file name.
class RowReader {
public:
    virtual ~RowReader() = default;
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    std::size_t rowBytes() const { return std::size_t(m_width) * std::size_t(m_bitsPerPixel / 8); }

    // The next `count` rows, `stride` bytes apart.
    virtual bool read(std::uint8_t* first, std::size_t stride, int count, std::string* problem) = 0;

protected:
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 24;
};

// A picture file written row by row, top to bottom; the file is complete after finish().
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual bool write(const std::uint8_t* first, std::size_t stride, int count, std::string* problem) = 0;
    virtual bool finish(std::string* problem) = 0;
};

} // namespace zastrel
