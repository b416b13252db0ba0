// Compiled with -mavx512f; called only when the processor has AVX-512F.
#include "blur/LineConvolution.h"
#include "blur/LineConvolutionLoops.h"

#include <cstring>
#include <immintrin.h>

namespace zastrel {
namespace {
// Eight doubles per register and eight sums in flight, so each main-loop step covers 64 outputs.
struct Avx512 {
    using V = __m512d;
    static constexpr int sums = 8;
    static constexpr std::size_t lanes = 8;
    static V zero() { return _mm512_setzero_pd(); }
    static V broadcast(double x) { return _mm512_set1_pd(x); }
    static V load(const double* p) { return _mm512_loadu_pd(p); }
    static V addProduct(V sum, V w, V x) { return _mm512_fmadd_pd(w, x, sum); }
    static void storeBytes(V sum, std::uint8_t* out) {
        // Clamping before the truncating conversion keeps each value in 0 to 255, so narrowing to
        // bytes loses nothing. The cast leaves the upper half of the 512-bit register unspecified,
        // but only the low eight bytes, which come from `words`, are stored.
        const V clamped = _mm512_max_pd(_mm512_min_pd(sum, _mm512_set1_pd(255.0)), _mm512_setzero_pd());
        const __m256i words = _mm512_cvttpd_epi32(clamped);
        const __m128i bytes = _mm512_cvtepi32_epi8(_mm512_castsi256_si512(words));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
    }
    // Reads exactly eight bytes, zero-extends them to 32-bit integers and converts them to eight
    // doubles.
    static void widen(const std::uint8_t* in, double* out) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        _mm512_storeu_pd(out, _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(bytes)));
    }
};
} // namespace

void convolveLineAvx512(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                        std::size_t count) {
    convolveVectorised<Avx512>(sources, weights, taps, out, count);
}

void widenLineAvx512(const std::uint8_t* in, double* out, std::size_t count) {
    widenVectorised<Avx512>(in, out, count);
}

} // namespace zastrel
