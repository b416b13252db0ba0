#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zastrel {

// A picture in memory as the tool holds it: 24 bits per pixel (blue, green, red) or 8 (grey
// levels), rows top to bottom, each row padded to a multiple of four bytes. The pixels are one
// malloc'd block so that the window can hand them to Qt without a copy.
class Bitmap {
public:
    Bitmap() = default;

    // False (and an empty bitmap) when the size is not positive or the memory cannot be had.
    bool allocate(long long width, long long height, int bitsPerPixel);

    bool isNull() const { return m_pixels == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    std::size_t bytesPerLine() const { return m_bytesPerLine; }
    std::uint8_t* row(int y) { return m_pixels.get() + std::size_t(y) * m_bytesPerLine; }
    const std::uint8_t* row(int y) const { return m_pixels.get() + std::size_t(y) * m_bytesPerLine; }
    std::uint8_t* pixels() { return m_pixels.get(); }

    // Hands the block over; release it with std::free.
    std::uint8_t* release();

    static std::size_t paddedRowBytes(long long width, int bitsPerPixel);

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    std::size_t m_bytesPerLine = 0;
};

// Read-only access to pixels laid out like a Bitmap's (also a QImage's), for writing files.
struct BitmapView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerLine = 0;
    int bitsPerPixel = 24; // 24 or 8

    const std::uint8_t* row(int y) const { return pixels + std::size_t(y) * bytesPerLine; }
    static BitmapView of(const Bitmap& bitmap) {
        return {bitmap.row(0), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), bitmap.bitsPerPixel()};
    }
};

} // namespace zastrel
