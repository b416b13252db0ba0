#include "blur/GaussianBlur.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "blur/GaussianKernel.h"

namespace zastrel {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kRowsPerChunk = 8;
// Below this many pixels a second thread costs more than it saves.
constexpr std::size_t kPixelsPerThread = 1 << 16;
// The column pass keeps 2K + 1 rows of one block of columns, as doubles, in a ring; blocks are
// sized so that the ring stays within the processor's first-level data cache.
constexpr std::size_t kRingBytes = 32 * 1024;
constexpr std::size_t kMinBlockBytes = 64;

struct Picture {
    std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t bytesPerLine;

    std::uint8_t* row(int y) const { return pixels + y * bytesPerLine; }
    std::size_t lineBytes() const { return static_cast<std::size_t>(width) * kBytesPerPixel; }
};

struct Kernel {
    int halfWidth;
    int taps;
    std::vector<double> weights;
    ConvolveLine convolve;
    WidenLine widen;
};

// Doubles on cache-line boundaries, so that vector loads of the ring's rows do not straddle lines.
class AlignedDoubles {
public:
    void resize(std::size_t count) {
        const std::size_t bytes = (count * sizeof(double) + 63) / 64 * 64;
        m_data.reset(static_cast<double*>(std::aligned_alloc(64, bytes)));
        if (!m_data)
            throw std::bad_alloc();
    }
    double* data() const { return m_data.get(); }

private:
    struct Free {
        void operator()(double* p) const { std::free(p); }
    };
    std::unique_ptr<double, Free> m_data;
};

// One thread's working memory, allocated before any pixel changes.
struct Workspace {
    AlignedDoubles buffer;
    std::vector<const double*> sources;
};

std::size_t columnBlockBytes(const Kernel& kernel, const Picture& picture) {
    const std::size_t fitting = kRingBytes / (sizeof(double) * static_cast<std::size_t>(kernel.taps));
    const std::size_t block = std::max(kMinBlockBytes, fitting / kMinBlockBytes * kMinBlockBytes);
    return std::min(block, picture.lineBytes());
}

// The row's pixels, widened, with halfWidth copies of the edge pixel on either side; the term
// t of output byte b then reads line[b + 3 * (2K - t)].
void blurRow(const Picture& picture, const Kernel& kernel, int y, Workspace& space) {
    std::uint8_t* row = picture.row(y);
    const int k = kernel.halfWidth;
    double* line = space.buffer.data();
    for (int p = 0; p < k; ++p)
        kernel.widen(row, line + p * kBytesPerPixel, kBytesPerPixel);
    kernel.widen(row, line + k * kBytesPerPixel, picture.lineBytes());
    const std::uint8_t* last = row + (picture.width - 1) * kBytesPerPixel;
    for (int p = 0; p < k; ++p)
        kernel.widen(last, line + (k + picture.width + p) * kBytesPerPixel, kBytesPerPixel);
    kernel.convolve(space.sources.data(), kernel.weights.data(), kernel.taps, row, picture.lineBytes());
}

void prepareRowSources(const Kernel& kernel, Workspace& space) {
    for (int t = 0; t < kernel.taps; ++t)
        space.sources[t] = space.buffer.data() + kBytesPerPixel * (2 * kernel.halfWidth - t);
}

// Blurs the bytes [x0, x0 + width) of every row downwards. The ring holds the widened input
// rows y - K .. y + K (clamped to the picture) while output row y is made; row y itself is
// overwritten only after its input is in the ring, and row y + K + 1 is still unwritten when read.
void blurColumnBlock(const Picture& picture, const Kernel& kernel, std::size_t x0, std::size_t width,
                     std::size_t stride, Workspace& space) {
    const int k = kernel.halfWidth;
    const int ringRows = kernel.taps;
    double* ring = space.buffer.data();
    auto slot = [&](int v) { return ring + static_cast<std::size_t>((v + ringRows) % ringRows) * stride; };
    auto clampRow = [&](int v) { return std::clamp(v, 0, picture.height - 1); };

    for (int v = -k; v <= k; ++v)
        kernel.widen(picture.row(clampRow(v)) + x0, slot(v), width);
    for (int y = 0; y < picture.height; ++y) {
        // Term t of the sum belongs to offset j = t - K, which reads row y - j = y + K - t. (Stepping
        // through the ring saves a division per term.)
        int index = (y + k) % ringRows;
        for (int t = 0; t < kernel.taps; ++t) {
            space.sources[t] = ring + static_cast<std::size_t>(index) * stride;
            index = index == 0 ? ringRows - 1 : index - 1;
        }
        kernel.convolve(space.sources.data(), kernel.weights.data(), kernel.taps, picture.row(y) + x0, width);
        if (y + 1 < picture.height) {
            const int incoming = y + k + 1;
            kernel.widen(picture.row(clampRow(incoming)) + x0, slot(incoming), width);
        }
    }
}

// Runs work(space) on `spaces.size()` threads, this one included. When no further thread can be
// started the ones that did start (at least this one) do all the work.
template <class Work> void runOnThreads(std::vector<Workspace>& spaces, Work work) {
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < spaces.size(); ++i) {
        try {
            helpers.emplace_back(work, std::ref(spaces[i]));
        } catch (const std::system_error&) {
            break;
        }
    }
    work(spaces[0]);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

bool gaussianBlur(std::uint8_t* pixels, int width, int height, std::ptrdiff_t bytesPerLine, int radius,
                  const BlurOptions& options) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return true;
    const std::optional<GaussianKernel> gaussian = GaussianKernel::forRadius(radius);
    if (!gaussian)
        return true;

    const Picture picture{pixels, width, height, bytesPerLine};
    Kernel kernel{gaussian->halfWidth, gaussian->taps(),
                  std::vector<double>(gaussian->weights.begin(), gaussian->weights.end()),
                  convolveLineFor(options.level), widenLineFor(options.level)};

    std::size_t threads =
        options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    threads = std::clamp<std::size_t>(std::min(threads, pixelCount / kPixelsPerThread), 1, 64);

    const std::size_t blockBytes = columnBlockBytes(kernel, picture);
    const std::size_t blockCount = (picture.lineBytes() + blockBytes - 1) / blockBytes;
    const std::size_t rowLineDoubles =
        (static_cast<std::size_t>(width) + 2 * kernel.halfWidth) * kBytesPerPixel;
    const std::size_t ringDoubles = static_cast<std::size_t>(kernel.taps) * blockBytes;

    std::vector<Workspace> spaces;
    try {
        spaces.resize(threads);
        for (Workspace& space : spaces) {
            space.buffer.resize(std::max(rowLineDoubles, ringDoubles));
            space.sources.resize(kernel.taps);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    std::atomic<int> nextRow{0};
    runOnThreads(spaces, [&](Workspace& space) {
        prepareRowSources(kernel, space);
        for (int first; (first = nextRow.fetch_add(kRowsPerChunk)) < height;) {
            for (int y = first; y < std::min(first + kRowsPerChunk, height); ++y)
                blurRow(picture, kernel, y, space);
        }
    });

    std::atomic<std::size_t> nextBlock{0};
    runOnThreads(spaces, [&](Workspace& space) {
        for (std::size_t block; (block = nextBlock.fetch_add(1)) < blockCount;) {
            const std::size_t x0 = block * blockBytes;
            blurColumnBlock(picture, kernel, x0, std::min(blockBytes, picture.lineBytes() - x0), blockBytes,
                            space);
        }
    });
    return true;
}

} // namespace zastrel
