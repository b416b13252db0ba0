// Compiled with -mavx2 -mfma; called only when the processor has both.
#include "blur/LineConvolution.h"
#include "blur/LineConvolutionLoops.h"

#include <cstring>
#include <immintrin.h>

namespace zastrel {
namespace {
// Four doubles per register and eight sums in flight, so the main loop of convolveVectorised
// covers 32 outputs per step. Rows shorter than that go through the four-lane loop and the scalar
// tail.
struct Avx2 {
    using V = __m256d;
    static constexpr int sums = 8;
    static constexpr std::size_t lanes = 4;
    static V zero() { return _mm256_setzero_pd(); }
    static V broadcast(double x) { return _mm256_set1_pd(x); }
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    static V addProduct(V sum, V w, V x) { return _mm256_fmadd_pd(w, x, sum); }
    static void storeBytes(V sum, std::uint8_t* out) {
        // The sum is clamped first, so the truncating conversion only sees 0 to 255. The packs
        // then cannot saturate, and the four bytes end up in the low 32 bits. memcpy writes them
        // at any alignment.
        const V clamped = _mm256_max_pd(_mm256_min_pd(sum, _mm256_set1_pd(255.0)), _mm256_setzero_pd());
        const __m128i words = _mm256_cvttpd_epi32(clamped);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), words);
        const std::uint32_t four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        std::memcpy(out, &four, sizeof four);
    }
    // Reads four bytes, zero-extends each to a 32-bit integer and converts the four to doubles.
    static void widen(const std::uint8_t* in, double* out) {
        std::uint32_t four;
        std::memcpy(&four, in, sizeof four);
        _mm256_storeu_pd(out, _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(four)))));
    }
};
} // namespace

void convolveLineAvx2(const double* const* sources, const double* weights, int taps, std::uint8_t* out,
                      std::size_t count) {
    convolveVectorised<Avx2>(sources, weights, taps, out, count);
}

void widenLineAvx2(const std::uint8_t* in, double* out, std::size_t count) {
    widenVectorised<Avx2>(in, out, count);
}

} // namespace zastrel
