#include "blur/Bitmap.h"

#include <limits>
#include <unistd.h>

namespace zastrel {

std::size_t Bitmap::paddedRowBytes(long long width, int bitsPerPixel) {
    return (std::size_t(width) * std::size_t(bitsPerPixel / 8) + 3) / 4 * 4;
}

bool Bitmap::allocate(long long width, long long height, int bitsPerPixel) {
    m_pixels.reset();
    m_width = m_height = m_bitsPerPixel = 0;
    m_bytesPerLine = 0;
    // Rows must stay addressable with int coordinates and a row length that fits an int (Qt's limit).
    const long long limit = std::numeric_limits<int>::max() / 4;
    if (width <= 0 || height <= 0 || width > limit || height > limit)
        return false;
    const std::size_t rowBytes = paddedRowBytes(width, bitsPerPixel);
    if (std::size_t(height) > std::numeric_limits<std::size_t>::max() / rowBytes)
        return false;
    // Memory the system would only promise (overcommit) and then fail to deliver while the picture
    // is being filled is refused up front: nothing larger than the machine's memory.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 &&
        rowBytes * std::size_t(height) / std::size_t(pageSize) >= std::size_t(pages))
        return false;
    auto* block = static_cast<std::uint8_t*>(std::malloc(rowBytes * std::size_t(height)));
    if (block == nullptr)
        return false;
    m_pixels.reset(block);
    m_width = int(width);
    m_height = int(height);
    m_bitsPerPixel = bitsPerPixel;
    m_bytesPerLine = rowBytes;
    return true;
}

std::uint8_t* Bitmap::release() {
    m_width = m_height = m_bitsPerPixel = 0;
    m_bytesPerLine = 0;
    return m_pixels.release();
}

} // namespace zastrel
