// The AVX2 form of the 8888 threshold wipe row: eight pixels at a time, wholly one picture
// copied, an edge among them mixed by pairs of bytes. What is left after the last whole
// vector takes the scalar form (no pixel depends on another).
#include "graphics/simd_level.h"
#include "graphics/threshold_wipe_rows.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// Every pixel's distance above the threshold, cut at the edge's width: 0 second, 8 first,
// 1 to 7 on the edge, where the weight toward the first is 36 times it.
__attribute__((target("avx2"))) void ThresholdWipeRow8888Avx2(uint8_t* out, const uint8_t* first,
                                                              const uint8_t* second,
                                                              const uint8_t* mask, int width,
                                                              uint32_t threshold) {
    static_assert(kThresholdEdgeWidth == 8);
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    const __m128i edge = _mm_set1_epi8(static_cast<char>(kThresholdEdgeWidth));
    const __m128i weights =
        _mm_setr_epi8(0, 36, 72, 108, static_cast<char>(144), static_cast<char>(180),
                      static_cast<char>(216), static_cast<char>(252), 0, 0, 0, 0, 0, 0, 0, 0);
    constexpr uint64_t kAllFirst = 0x0808080808080808;
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first_mark = _mm256_set1_epi32(kThresholdEdgeWidth);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i d = _mm_min_epu8(
            _mm_subs_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x)), t), edge);
        const auto distances = static_cast<uint64_t>(_mm_cvtsi128_si64(d));
        __m256i* to = reinterpret_cast<__m256i*>(out + x * 4);
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + x * 4));
        if (distances == 0) {
            _mm256_storeu_si256(to, b);
            continue;
        }
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + x * 4));
        if (distances == kAllFirst) {
            _mm256_storeu_si256(to, a);
            continue;
        }
        const auto c = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_shuffle_epi8(weights, d)));
        const __m256i mixed = _mm256_and_si256(MixPixelsByBytes(b, a, c), colour);
        const __m256i wide = _mm256_cvtepu8_epi32(d);
        const __m256i r = _mm256_blendv_epi8(mixed, b, _mm256_cmpeq_epi32(wide, zero));
        _mm256_storeu_si256(to, _mm256_blendv_epi8(r, a, _mm256_cmpeq_epi32(wide, first_mark)));
    }
    ThresholdWipeRowScalar<Format8888>(out + x * 4, first + x * 4, second + x * 4, mask + x,
                                       width - x, threshold);
}

}  // namespace

ThresholdWipeRowFn SelectThresholdWipeRow8888() {
    // The scalar form copies whole runs; SSE2 alone has no byte shuffle for the weights.
    return SelectForLevel<ThresholdWipeRowFn>(ThresholdWipeRowScalar<Format8888>,
                                              ThresholdWipeRowScalar<Format8888>,
                                              ThresholdWipeRow8888Avx2);
}

#else
ThresholdWipeRowFn SelectThresholdWipeRow8888() {
    return ThresholdWipeRowScalar<Format8888>;
}
#endif

}  // namespace graphics
