#include "blur/GaussianBlur.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "blur/BlurPasses.h"

namespace zastrel {

namespace {

constexpr int kRowsPerChunk = 8;
// Below this many pixels a second thread costs more than it saves.
constexpr std::size_t kPixelsPerThread = 1 << 16;

// Runs work(space) on `spaces.size()` threads, this one included. When no further thread can be
// started the ones that did start (at least this one) do all the work.
template <class Work> void runOnThreads(std::vector<BlurWorkspace>& spaces, Work work) {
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
    const std::optional<BlurKernel> kernel = BlurKernel::forRadius(radius, options.level);
    if (!kernel)
        return true;

    std::size_t threads =
        options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    threads = std::clamp<std::size_t>(std::min(threads, pixelCount / kPixelsPerThread), 1, 64);

    // The column pass reads row y - K .. y + K for row y, the picture's edge rows repeated.
    const int k = kernel->halfWidth;
    std::vector<BlurWorkspace> spaces;
    std::vector<std::uint8_t*> rows;
    try {
        spaces.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i)
            spaces.emplace_back(*kernel, width);
        rows.resize(std::size_t(height) + 2 * std::size_t(k));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < height + 2 * k; ++i)
        rows[std::size_t(i)] = pixels + std::clamp(i - k, 0, height - 1) * bytesPerLine;

    std::atomic<int> nextRow{0};
    runOnThreads(spaces, [&](BlurWorkspace& space) {
        for (int first; (first = nextRow.fetch_add(kRowsPerChunk)) < height;) {
            for (int y = first; y < std::min(first + kRowsPerChunk, height); ++y)
                space.blurRow(rows[std::size_t(y + k)]);
        }
    });

    // In place, one block of columns at a time, top to bottom.
    const std::size_t lineBytes = spaces[0].lineBytes();
    const std::size_t blockBytes = spaces[0].blockBytes();
    const std::size_t blockCount = (lineBytes + blockBytes - 1) / blockBytes;
    std::atomic<std::size_t> nextBlock{0};
    runOnThreads(spaces, [&](BlurWorkspace& space) {
        for (std::size_t block; (block = nextBlock.fetch_add(1)) < blockCount;) {
            const std::size_t x0 = block * blockBytes;
            space.blurColumnBlock(rows.data(), rows.data() + k, height, x0,
                                  std::min(blockBytes, lineBytes - x0));
        }
    });
    return true;
}

} // namespace zastrel
