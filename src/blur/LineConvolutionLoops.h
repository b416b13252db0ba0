#pragma once
// The loop shared by every instruction set. Included only by the LineConvolution*.cpp files,
// each compiled for its own set; the anonymous namespace keeps the copies apart so the linker
// never swaps one compiled for a wider set into another.

#include <cstddef>
#include <cstdint>

namespace zastrel {
namespace {

inline std::uint8_t sumToByte(double sum) {
    if (sum < 0.0)
        return 0;
    if (sum >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(sum);
}

inline void convolveScalarTail(const double* const* sources, const double* weights, int taps,
                               std::uint8_t* out, std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) {
        double sum = 0.0;
        for (int t = 0; t < taps; ++t)
            sum += weights[t] * sources[t][b];
        out[b] = sumToByte(sum);
    }
}

// Vec supplies: type V, lanes, zero(), broadcast(double), load(const double*), add, mul,
// storeBytes(V, uint8_t*) (clamp to 0..255, truncate, store `lanes` bytes).
// Neighbouring outputs go into the lanes; each lane adds its own terms in the order of t.
template <class Vec>
void convolveVectorised(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                        std::size_t count) {
    using V = typename Vec::V;
    constexpr std::size_t lanes = Vec::lanes;
    constexpr std::size_t step = 4 * lanes; // four sums in flight hide the adder's latency
    std::size_t b = 0;
    for (; b + step <= count; b += step) {
        V s0 = Vec::zero(), s1 = Vec::zero(), s2 = Vec::zero(), s3 = Vec::zero();
        for (int t = 0; t < taps; ++t) {
            const V w = Vec::broadcast(weights[t]);
            const double* p = sources[t] + b;
            s0 = Vec::add(s0, Vec::mul(w, Vec::load(p)));
            s1 = Vec::add(s1, Vec::mul(w, Vec::load(p + lanes)));
            s2 = Vec::add(s2, Vec::mul(w, Vec::load(p + 2 * lanes)));
            s3 = Vec::add(s3, Vec::mul(w, Vec::load(p + 3 * lanes)));
        }
        Vec::storeBytes(s0, out + b);
        Vec::storeBytes(s1, out + b + lanes);
        Vec::storeBytes(s2, out + b + 2 * lanes);
        Vec::storeBytes(s3, out + b + 3 * lanes);
    }
    for (; b + lanes <= count; b += lanes) {
        V s = Vec::zero();
        for (int t = 0; t < taps; ++t)
            s = Vec::add(s, Vec::mul(Vec::broadcast(weights[t]), Vec::load(sources[t] + b)));
        Vec::storeBytes(s, out + b);
    }
    convolveScalarTail(sources, weights, taps, out, b, count);
}

} // namespace
} // namespace zastrel
