#include "blur/BlurPasses.h"

#include <algorithm>
#include <new>

#include "blur/GaussianKernel.h"

namespace zastrel {

namespace {
// The column pass keeps 2K + 1 rows of one block of columns, as doubles, in a ring; blocks are
// sized so that the ring stays within the processor's first-level data cache.
constexpr std::size_t kRingBytes = 32 * 1024;
constexpr std::size_t kMinBlockBytes = 64;
} // namespace

std::optional<BlurKernel> BlurKernel::forRadius(int radius, SimdLevel level) {
    const std::optional<GaussianKernel> gaussian = GaussianKernel::forRadius(radius);
    if (!gaussian)
        return std::nullopt;
    return BlurKernel{gaussian->halfWidth, gaussian->taps(),
                      std::vector<double>(gaussian->weights.begin(), gaussian->weights.end()),
                      convolveLineFor(level), widenLineFor(level)};
}

void AlignedDoubles::resize(std::size_t count) {
    const std::size_t bytes = (count * sizeof(double) + 63) / 64 * 64;
    m_data.reset(static_cast<double*>(std::aligned_alloc(64, bytes)));
    if (!m_data)
        throw std::bad_alloc();
}

BlurWorkspace::BlurWorkspace(const BlurKernel& kernel, int width)
    : m_kernel(kernel), m_width(width), m_lineBytes(std::size_t(width) * kBytesPerPixel) {
    const std::size_t fitting = kRingBytes / (sizeof(double) * std::size_t(kernel.taps));
    m_blockBytes = std::min(std::max(kMinBlockBytes, fitting / kMinBlockBytes * kMinBlockBytes), m_lineBytes);
    const std::size_t rowLineDoubles =
        (std::size_t(width) + 2 * std::size_t(kernel.halfWidth)) * kBytesPerPixel;
    const std::size_t ringDoubles = std::size_t(kernel.taps) * m_blockBytes;
    m_buffer.resize(std::max(rowLineDoubles, ringDoubles));
    m_sources.resize(std::size_t(kernel.taps));
}

// The row's pixels, widened, with K copies of the edge pixel on either side; the term t of
// output byte b then reads line[b + 3 * (2K - t)].
void BlurWorkspace::blurRow(std::uint8_t* row) {
    const int k = m_kernel.halfWidth;
    double* line = m_buffer.data();
    for (int p = 0; p < k; ++p)
        m_kernel.widen(row, line + p * kBytesPerPixel, kBytesPerPixel);
    m_kernel.widen(row, line + k * kBytesPerPixel, m_lineBytes);
    const std::uint8_t* last = row + (m_width - 1) * kBytesPerPixel;
    for (int p = 0; p < k; ++p)
        m_kernel.widen(last, line + (k + m_width + p) * kBytesPerPixel, kBytesPerPixel);
    for (int t = 0; t < m_kernel.taps; ++t)
        m_sources[std::size_t(t)] = line + kBytesPerPixel * (2 * k - t);
    m_kernel.convolve(m_sources.data(), m_kernel.weights.data(), m_kernel.taps, row, m_lineBytes);
}

void BlurWorkspace::blurColumns(const std::uint8_t* const* in, std::uint8_t* const* out, int count) {
    for (std::size_t x0 = 0; x0 < m_lineBytes; x0 += m_blockBytes)
        blurColumnBlock(in, out, count, x0, std::min(m_blockBytes, m_lineBytes - x0));
}

// Input row i sits in ring slot i mod (2K + 1). Output row r sums the terms t = 0 .. 2K, term t
// belonging to offset j = t - K, which reads input row r + K - j, that is in[r + 2K - t]; so
// that row, the newest one, is widened just before output row r is made.
void BlurWorkspace::blurColumnBlock(const std::uint8_t* const* in, std::uint8_t* const* out, int count,
                                    std::size_t x0, std::size_t bytes) {
    const int k = m_kernel.halfWidth;
    const int ringRows = m_kernel.taps;
    double* ring = m_buffer.data();
    auto slot = [&](int index) { return ring + std::size_t(index) * m_blockBytes; };

    for (int i = 0; i < 2 * k; ++i)
        m_kernel.widen(in[i] + x0, slot(i % ringRows), bytes);
    for (int r = 0; r < count; ++r) {
        int index = (r + 2 * k) % ringRows;
        m_kernel.widen(in[r + 2 * k] + x0, slot(index), bytes);
        // Stepping back through the ring saves a division per term.
        for (int t = 0; t < ringRows; ++t) {
            m_sources[std::size_t(t)] = slot(index);
            index = index == 0 ? ringRows - 1 : index - 1;
        }
        m_kernel.convolve(m_sources.data(), m_kernel.weights.data(), ringRows, out[r] + x0, bytes);
    }
}

} // namespace zastrel
