#pragma once

#include <cstddef>
#include <cstdint>

#include "blur/LineConvolution.h"

namespace zastrel {

struct BlurOptions {
    SimdLevel level = bestSimdLevel();
    int threads = 0; // 0: one per processor core
};

// Blurs a 24-bit picture (three bytes per pixel, blue, green, red; rows top to bottom,
// `bytesPerLine` apart) in place with the Gaussian kernel of `radius`: every row first, then every
// column, each output byte computed from that pass's input only, edge pixels repeated beyond the
// ends. Radius 0 leaves the picture unchanged; a negative radius acts as its absolute value.
// The bytes do not depend on the options. Working memory grows with width plus height, never with
// the area. Returns false, with the picture unchanged, when that memory cannot be had.
bool gaussianBlur(std::uint8_t* pixels, int width, int height, std::ptrdiff_t bytesPerLine, int radius,
                  const BlurOptions& options = {});

} // namespace zastrel
