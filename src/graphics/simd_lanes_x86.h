// The x86 vector units for the vector forms of the blends: defines SORVELT_X86_SIMD where
// they exist, with the lane arithmetic those forms share.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SORVELT_X86_SIMD 1

// The target of the 512-bit level's forms (SimdLevel::kAvx512).
#define SORVELT_TARGET_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

namespace graphics {

// floor(x / 255) for every 16-bit lane x up to 255 * 255, as the blend and product tables
// hold it: (x * 0x8081) >> 23.
__attribute__((target("sse2"))) inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i Div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<int16_t>(0x8081))),
                             7);
}

// ((255 - w) * a + w * b) >> 8 on every byte, the MMX blend of the byte formats.
// The bytes stay where they are: the even bytes of each 16-bit lane are masked out and the odd
// ones shifted down, both mixed with the lane's weight, and the results put back by a shift and
// a mask. The sum never passes 255 * 255, so 16 bits hold it exactly.

// Sixteen bytes of a and b mixed by the weight of each 16-bit lane (both of its bytes).
__attribute__((target("sse2"))) inline __m128i MixLanes(__m128i a, __m128i b, __m128i w) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i keep = _mm_sub_epi16(low, w);
    const __m128i even = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, low), keep),
                                       _mm_mullo_epi16(_mm_and_si128(b, low), w));
    const __m128i odd = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), keep),
                                      _mm_mullo_epi16(_mm_srli_epi16(b, 8), w));
    return _mm_or_si128(_mm_srli_epi16(even, 8), _mm_andnot_si128(low, odd));
}

__attribute__((target("avx2"))) inline __m256i MixLanes(__m256i a, __m256i b, __m256i w) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i keep = _mm256_sub_epi16(low, w);
    const __m256i even = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low), keep),
                                          _mm256_mullo_epi16(_mm256_and_si256(b, low), w));
    const __m256i odd = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), keep),
                                         _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), w));
    return _mm256_or_si256(_mm256_srli_epi16(even, 8), _mm256_andnot_si256(low, odd));
}

// The same mix by pairs of weights, a form with fewer multiplies. The bytes of a and b are
// taken interleaved, a first, and each pair meets its weights (255 - w, w) in one multiply-add
// of bytes; the pixels are offset by -128 to fit the signed side, and
// (255 - w) * (a - 128) + w * (b - 128) stays within 255 * 128 either way, so nothing
// saturates and adding 255 * 128 back gives the exact sum. w_lo weighs the pairs of the low
// eight bytes of each 128-bit half, w_hi those of the high eight.
__attribute__((target("avx2"))) inline __m256i MixPairs(__m256i a, __m256i b, __m256i w_lo,
                                                        __m256i w_hi) {
    const __m256i offset = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i sa = _mm256_xor_si256(a, offset), sb = _mm256_xor_si256(b, offset);
    const __m256i back = _mm256_set1_epi16(255 * 128);
    const __m256i lo =
        _mm256_add_epi16(_mm256_maddubs_epi16(w_lo, _mm256_unpacklo_epi8(sa, sb)), back);
    const __m256i hi =
        _mm256_add_epi16(_mm256_maddubs_epi16(w_hi, _mm256_unpackhi_epi8(sa, sb)), back);
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

SORVELT_TARGET_AVX512 inline __m512i MixPairs(__m512i a, __m512i b, __m512i w_lo, __m512i w_hi) {
    const __m512i offset = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i sa = _mm512_xor_si512(a, offset), sb = _mm512_xor_si512(b, offset);
    const __m512i back = _mm512_set1_epi16(255 * 128);
    const __m512i lo =
        _mm512_add_epi16(_mm512_maddubs_epi16(w_lo, _mm512_unpacklo_epi8(sa, sb)), back);
    const __m512i hi =
        _mm512_add_epi16(_mm512_maddubs_epi16(w_hi, _mm512_unpackhi_epi8(sa, sb)), back);
    return _mm512_packus_epi16(_mm512_srli_epi16(lo, 8), _mm512_srli_epi16(hi, 8));
}

// The pair weights (255 - w, w) of MixPairs, each w a byte of v picked by the byte shuffle
// `spread` (within each 128-bit part).
__attribute__((target("avx2"))) inline __m256i SpreadPairWeights(__m256i v, __m256i spread) {
    return _mm256_xor_si256(_mm256_shuffle_epi8(v, spread), _mm256_set1_epi16(0x00FF));
}

SORVELT_TARGET_AVX512 inline __m512i SpreadPairWeights(__m512i v, __m512i spread) {
    return _mm512_xor_si512(_mm512_shuffle_epi8(v, spread), _mm512_set1_epi16(0x00FF));
}

// Eight 8888 pixels of a and b mixed by eight weight bytes, one a pixel, which every 64-bit
// lane of m holds in memory order. Each weight is spread over the four pairs of its pixel's
// bytes: the low eight bytes of a 128-bit half hold pixels 0 and 1 of that half, the high
// eight 2 and 3.
__attribute__((target("avx2"))) inline __m256i MixPixelsByLaneBytes(__m256i a, __m256i b,
                                                                    __m256i m) {
    const __m256i spread_lo = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4,
                                               4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5);
    const __m256i spread_hi = _mm256_setr_epi8(2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 6, 6,
                                               6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7);
    return MixPairs(a, b, SpreadPairWeights(m, spread_lo), SpreadPairWeights(m, spread_hi));
}

// The same with the eight weights in `eight` (memory order).
__attribute__((target("avx2"))) inline __m256i MixPixelsByBytes(__m256i a, __m256i b,
                                                                uint64_t eight) {
    return MixPixelsByLaneBytes(a, b, _mm256_set1_epi64x(static_cast<int64_t>(eight)));
}

// The same with the eight weights read from `weights`, straight into every 64-bit lane.
__attribute__((target("avx2"))) inline __m256i MixPixelsByByteRow(__m256i a, __m256i b,
                                                                  const uint8_t* weights) {
    return MixPixelsByLaneBytes(
        a, b, _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights))));
}

// out := c - 1 (0 stays 0) of every byte of n 8888 pixels, n a multiple of eight: the MMX mix
// (255 * c) >> 8 at weight 0 of a, or at 255 of b, which reads only the picture it shows.
__attribute__((target("avx2"))) inline void DimByOne(uint8_t* out, const uint8_t* pixels, int n) {
    const __m256i one = _mm256_set1_epi8(1);
    for (int x = 0; x < n; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), _mm256_subs_epu8(p, one));
    }
}

// The pair weights (255 - w, w) of one weight for every byte.
__attribute__((target("avx2"))) inline __m256i PairWeights(int w) {
    return _mm256_set1_epi16(static_cast<int16_t>(w << 8 | (255 - w)));
}

}  // namespace graphics
#endif
