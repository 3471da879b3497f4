// The x86 vector units for the vector forms of the blends: defines SORVELT_X86_SIMD where
// they exist, with the lane arithmetic those forms share.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SORVELT_X86_SIMD 1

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

}  // namespace graphics
#endif
