#pragma once

#include <cstddef>
#include <cstdint>

namespace zastrel {

// out[b] = the byte of the sum over t = 0 .. taps - 1 of weights[t] * sources[t][b], for b in
// [0, count). The sum starts at zero and adds the terms in the order of t, in double precision,
// so every implementation gives the same bytes. (The weights are floats and the sources whole
// numbers 0 to 255, so every product is exact in double and a fused multiply-add rounds exactly
// like a multiplication followed by an addition.) The byte is 0 below 0, 255 from 255 on, the
// integer part in between.
using ConvolveLine = void (*)(const double* const* sources, const double* weights, int taps,
                              std::uint8_t* out, std::size_t count);

// out[i] = in[i] for i in [0, count): the bytes of a line as doubles.
using WidenLine = void (*)(const std::uint8_t* in, double* out, std::size_t count);

enum class SimdLevel { Portable, Sse2, Avx2, Avx512 }; // Avx2 includes FMA

const char* simdLevelName(SimdLevel level);
// The levels this processor can run, the portable one first and the best last.
// ZASTREL_SIMD=portable|sse2|avx2|avx512 caps the best one (for comparing them).
bool simdLevelSupported(SimdLevel level);
SimdLevel bestSimdLevel();
ConvolveLine convolveLineFor(SimdLevel level);
WidenLine widenLineFor(SimdLevel level);

// One implementation per instruction set; each lives in a file compiled for that set and is
// called only when the processor has it.
void convolveLinePortable(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                          std::size_t count);
void widenLinePortable(const std::uint8_t* in, double* out, std::size_t count);
#if defined(__x86_64__) || defined(__i386__)
void convolveLineSse2(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                      std::size_t count);
void widenLineSse2(const std::uint8_t* in, double* out, std::size_t count);
void convolveLineAvx2(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                      std::size_t count);
void widenLineAvx2(const std::uint8_t* in, double* out, std::size_t count);
void convolveLineAvx512(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                        std::size_t count);
void widenLineAvx512(const std::uint8_t* in, double* out, std::size_t count);
#endif

} // namespace zastrel
