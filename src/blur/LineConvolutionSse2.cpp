// Compiled with -msse2; called only when the processor has SSE2.
#include "blur/LineConvolution.h"
#include "blur/LineConvolutionLoops.h"

#include <cstring>
#include <immintrin.h>

namespace zastrel {
namespace {
// Two doubles per register and four sums in flight give eight outputs per main-loop step.
// addProduct multiplies, then adds; the product is exact, so this gives the same bits as the fused
// forms of the wider levels.
struct Sse2 {
    using V = __m128d;
    static constexpr int sums = 4;
    static constexpr std::size_t lanes = 2;
    static V zero() { return _mm_setzero_pd(); }
    static V broadcast(double x) { return _mm_set1_pd(x); }
    static V load(const double* p) { return _mm_loadu_pd(p); }
    static V addProduct(V sum, V w, V x) { return _mm_add_pd(sum, _mm_mul_pd(w, x)); }
    static void storeBytes(V sum, std::uint8_t* out) {
        // Clamped to 0 to 255 before truncation, so the signed and unsigned packs keep each value.
        // The two bytes land in the low 16 bits and are written with memcpy.
        const V clamped = _mm_max_pd(_mm_min_pd(sum, _mm_set1_pd(255.0)), _mm_setzero_pd());
        const __m128i words = _mm_cvttpd_epi32(clamped);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), words);
        const std::uint16_t two = static_cast<std::uint16_t>(_mm_cvtsi128_si32(bytes));
        std::memcpy(out, &two, sizeof two);
    }
    // Reads exactly two bytes. Interleaving with zero bytes, then with zero words, zero-extends
    // them to 32-bit integers before the conversion to doubles.
    static void widen(const std::uint8_t* in, double* out) {
        std::uint16_t two;
        std::memcpy(&two, in, sizeof two);
        const __m128i bytes = _mm_cvtsi32_si128(two);
        const __m128i words =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
        _mm_storeu_pd(out, _mm_cvtepi32_pd(words));
    }
};
} // namespace

void convolveLineSse2(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                      std::size_t count) {
    convolveVectorised<Sse2>(sources, weights, taps, out, count);
}

void widenLineSse2(const std::uint8_t* in, double* out, std::size_t count) {
    widenVectorised<Sse2>(in, out, count);
}

} // namespace zastrel
