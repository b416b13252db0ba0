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

// Vec supplies: type V, lanes, sums (how many sums to keep in flight to hide the latency of the
// adder), zero(), broadcast(double), load(const double*), addProduct(sum, w, x) = sum + w * x,
// storeBytes(V, uint8_t*) (clamp to 0..255, truncate, store `lanes` bytes), widen(const uint8_t*,
// double*) (convert `lanes` bytes).
// Neighbouring outputs go into the lanes; each lane adds its own terms in the order of t.
//
// addProduct may be a fused multiply-add: a weight is a float (24 significant bits) and a
// channel value has 8 bits, so w * x is exact in double and rounding it first changes nothing;
// fused or not, each addition is rounded once, in the same order, and gives the same bits.
template <class Vec>
void convolveVectorised(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                        std::size_t count) {
    using V = typename Vec::V;
    constexpr std::size_t lanes = Vec::lanes;
    constexpr int sums = Vec::sums;
    constexpr std::size_t step = sums * lanes;
    std::size_t b = 0;
    for (; b + step <= count; b += step) {
        V s[sums];
#pragma GCC unroll 16
        for (int u = 0; u < sums; ++u)
            s[u] = Vec::zero();
        for (int t = 0; t < taps; ++t) {
            const V w = Vec::broadcast(weights[t]);
            const double* p = sources[t] + b;
#pragma GCC unroll 16
            for (int u = 0; u < sums; ++u)
                s[u] = Vec::addProduct(s[u], w, Vec::load(p + u * lanes));
        }
#pragma GCC unroll 16
        for (int u = 0; u < sums; ++u)
            Vec::storeBytes(s[u], out + b + u * lanes);
    }
    for (; b + lanes <= count; b += lanes) {
        V s = Vec::zero();
        for (int t = 0; t < taps; ++t)
            s = Vec::addProduct(s, Vec::broadcast(weights[t]), Vec::load(sources[t] + b));
        Vec::storeBytes(s, out + b);
    }
    convolveScalarTail(sources, weights, taps, out, b, count);
}

template <class Vec> void widenVectorised(const std::uint8_t* in, double* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + Vec::lanes <= count; i += Vec::lanes)
        Vec::widen(in + i, out + i);
    for (; i < count; ++i)
        out[i] = in[i];
}

} // namespace
} // namespace zastrel
