/*
 * Holds the scalar line functions and the choice of instruction set at run time. processorHas asks
 * the processor what it supports, and levelCap reads the ZASTREL_SIMD cap. bestSimdLevel combines
 * the two. convolveLineFor and widenLineFor turn a level into the function pointer the blur calls.
 */
#include "blur/LineConvolution.h"
#include "blur/LineConvolutionLoops.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace zastrel {

void convolveLinePortable(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                          std::size_t count) {
    // The whole line goes through the same scalar loop the vector versions use for their tail. The
    // terms are added in the same order, so the bytes match every level.
    convolveScalarTail(sources, weights, taps, out, 0, count);
}

void widenLinePortable(const std::uint8_t* in, double* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i];
}

const char* simdLevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Portable:
        return "portable";
    case SimdLevel::Sse2:
        return "sse2";
    case SimdLevel::Avx2:
        return "avx2";
    case SimdLevel::Avx512:
        return "avx512";
    }
    // Reached only for a value outside the enumeration.
    return "portable";
}

namespace {
// __builtin_cpu_init fills the data that __builtin_cpu_supports reads, so the answer is valid even
// when asked during static initialisation. Avx2 also needs FMA because its addProduct is a fused
// multiply-add. Other processors run only the portable level.
bool processorHas(SimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (level) {
    case SimdLevel::Portable:
        return true;
    case SimdLevel::Sse2:
        return __builtin_cpu_supports("sse2");
    case SimdLevel::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case SimdLevel::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return level == SimdLevel::Portable;
#endif
}

// The name must match a level name exactly, case included. An unset or unknown value means no cap.
SimdLevel levelCap() {
    const char* cap = std::getenv("ZASTREL_SIMD");
    if (cap == nullptr)
        return SimdLevel::Avx512;
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        if (std::strcmp(cap, simdLevelName(level)) == 0)
            return level;
    }
    return SimdLevel::Avx512;
}
} // namespace

// Ignores the ZASTREL_SIMD cap, unlike bestSimdLevel.
bool simdLevelSupported(SimdLevel level) {
    return processorHas(level);
}

SimdLevel bestSimdLevel() {
    const SimdLevel cap = levelCap();
    SimdLevel best = SimdLevel::Portable;
    // Relies on the enumeration order Portable < Sse2 < Avx2 < Avx512: each supported level not
    // above the cap replaces the previous one, so the last is the best. With ZASTREL_SIMD=avx2 on
    // an AVX-512 processor the result is Avx2.
    for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        if (level <= cap && processorHas(level))
            best = level;
    }
    return best;
}

ConvolveLine convolveLineFor(SimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    switch (level) {
    case SimdLevel::Portable:
        return convolveLinePortable;
    case SimdLevel::Sse2:
        return convolveLineSse2;
    case SimdLevel::Avx2:
        return convolveLineAvx2;
    case SimdLevel::Avx512:
        return convolveLineAvx512;
    }
#endif
    // Builds for other processors have no SIMD functions, so every level maps to the portable one.
    return convolveLinePortable;
}

WidenLine widenLineFor(SimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    switch (level) {
    case SimdLevel::Portable:
        return widenLinePortable;
    case SimdLevel::Sse2:
        return widenLineSse2;
    case SimdLevel::Avx2:
        return widenLineAvx2;
    case SimdLevel::Avx512:
        return widenLineAvx512;
    }
#endif
    return widenLinePortable;
}

} // namespace zastrel
