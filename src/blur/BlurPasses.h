#pragma once
// The two passes of the blur on 24-bit rows, shared by the blur of a whole picture and the
// streaming one, so both give the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "blur/LineConvolution.h"

namespace zastrel {

inline constexpr int kBytesPerPixel = 3;

struct BlurKernel {
    int halfWidth = 0;
    int taps = 0;
    std::vector<double> weights;
    ConvolveLine convolve = nullptr;
    WidenLine widen = nullptr;

    // None for radius 0, which leaves the picture unchanged.
    static std::optional<BlurKernel> forRadius(int radius, SimdLevel level);
};

// Doubles on cache-line boundaries, so that vector loads of the ring's rows do not straddle lines.
class AlignedDoubles {
public:
    void resize(std::size_t count); // throws std::bad_alloc
    double* data() const { return m_data.get(); }

private:
    struct Free {
        void operator()(double* p) const { std::free(p); }
    };
    std::unique_ptr<double, Free> m_data;
};

// One thread's working memory for pictures `width` pixels wide, allocated before any pixel
// changes: a widened row for the row pass, or a ring of 2K + 1 rows of one block of columns
// (sized to stay within the processor's first-level data cache) for the column pass.
class BlurWorkspace {
public:
    BlurWorkspace(const BlurKernel& kernel, int width); // throws std::bad_alloc

    // Blurs one row of `width` pixels in place.
    void blurRow(std::uint8_t* row);

    // The column pass for output rows 0 .. count - 1 of a stretch: `in[i]` is the input row
    // i - K (the caller repeats the picture's first and last rows beyond its edges), i from 0 to
    // count + 2K - 1; output row r goes to `out[r]`. Output may overwrite input in place
    // (out[r] == in[r + K]): each input row is read before its output row is written.
    void blurColumns(const std::uint8_t* const* in, std::uint8_t* const* out, int count);
    // The same for the bytes [x0, x0 + bytes) of every row only: one block of columns.
    void blurColumnBlock(const std::uint8_t* const* in, std::uint8_t* const* out, int count, std::size_t x0,
                         std::size_t bytes);

    std::size_t blockBytes() const { return m_blockBytes; }
    std::size_t lineBytes() const { return m_lineBytes; }

private:
    const BlurKernel& m_kernel;
    int m_width;
    std::size_t m_lineBytes;
    std::size_t m_blockBytes;
    AlignedDoubles m_buffer;
    std::vector<const double*> m_sources;
};

} // namespace zastrel
