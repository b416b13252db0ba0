#pragma once

#include <optional>
#include <vector>

namespace zastrel {

// The weights of the Gaussian blur for one radius, stored as 32-bit floats because the blurred
// bytes depend on their exact values. weights[t] belongs to the offset j = t - halfWidth.
struct GaussianKernel {
    int halfWidth = 0;
    std::vector<float> weights; // 2 * halfWidth + 1 values

    int taps() const { return 2 * halfWidth + 1; }

    // The kernel for `radius`; a negative radius acts as its absolute value. Radius 0 has no
    // kernel (the blur leaves the picture unchanged). The half-width is 1 to 99.
    static std::optional<GaussianKernel> forRadius(int radius);
};

} // namespace zastrel
