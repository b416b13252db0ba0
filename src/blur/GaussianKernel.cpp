#include "blur/GaussianKernel.h"

#include <cmath>
#include <cstdlib>

namespace zastrel {

namespace {
constexpr int kMaxOffset = 100;
// Tails together lighter than half of one level out of 255 are cut off.
constexpr double kCutOff = 1.0 / (2.0 * 255.0);
} // namespace

std::optional<GaussianKernel> GaussianKernel::forRadius(int radius) {
    if (radius == 0)
        return std::nullopt;
    const double r = std::abs(static_cast<double>(radius));

    // full[j + kMaxOffset] is the weight of offset j, from -100 to 100.
    std::vector<float> full(2 * kMaxOffset + 1);
    for (int j = -kMaxOffset; j <= kMaxOffset; ++j) {
        const double x = j / r;
        full[j + kMaxOffset] = static_cast<float>(std::exp(-(x * x) / 2.0));
    }
    double sum = 0.0;
    for (float w : full)
        sum += w;
    for (float& w : full)
        w = static_cast<float>(w / sum);

    int k = kMaxOffset;
    double tails = 0.0;
    while (tails < kCutOff && k > 1) {
        tails += 2.0 * full[k + kMaxOffset];
        --k;
    }

    GaussianKernel kernel;
    kernel.halfWidth = k;
    kernel.weights.assign(full.begin() + (kMaxOffset - k), full.begin() + (kMaxOffset + k + 1));
    sum = 0.0;
    for (float w : kernel.weights)
        sum += w;
    for (float& w : kernel.weights)
        w = static_cast<float>(w / sum);
    return kernel;
}

} // namespace zastrel
