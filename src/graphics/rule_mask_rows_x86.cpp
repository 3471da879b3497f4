// SSE2 and AVX2 forms of the rule mask rows; the bytes after the last whole vector take the
// scalar form.
#include "graphics/rule_mask_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// The 16-bit forms of the rule's bytes are unpacked and packed back within each 128-bit
// half, so the bytes keep their order.
__attribute__((target("sse2"))) void ScaleRuleRowSse2(uint8_t* mask, const uint8_t* rule, int n,
                                                      uint16_t base, uint16_t scale) {
    const __m128i zero = _mm_setzero_si128();
    // The cast only changes the type: the low 16 bits of a product or sum are the same signed or
    // unsigned, so a base above 32767 still works.
    const __m128i b = _mm_set1_epi16(static_cast<int16_t>(base));
    const __m128i s = _mm_set1_epi16(static_cast<int16_t>(scale));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rule + x));
        // The shift must be the logical one, since a sum may reach 32768 and an arithmetic shift
        // would smear its top bit. With base 5000 and scale 200, a rule byte of 100 gives 25000 >>
        // 8 = 97.
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(r, zero), s), b), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(r, zero), s), b), 8);
        // After the shift no lane exceeds 255, so the pack's saturation never changes a value.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + x), _mm_packus_epi16(lo, hi));
    }
    ScaleRuleRowScalar(mask + x, rule + x, n - x, base, scale);
}

__attribute__((target("avx2"))) void ScaleRuleRowAvx2(uint8_t* mask, const uint8_t* rule, int n,
                                                      uint16_t base, uint16_t scale) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i b = _mm256_set1_epi16(static_cast<int16_t>(base));
    const __m256i s = _mm256_set1_epi16(static_cast<int16_t>(scale));
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rule + x));
        // lo holds bytes 0-7 and 16-23, hi bytes 8-15 and 24-31; the pack joins them half by half,
        // so no permute is needed.
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(r, zero), s), b), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(r, zero), s), b), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + x), _mm256_packus_epi16(lo, hi));
    }
    // Up to 31 bytes remain: a row of 55 is done as 32 here, 16 in the SSE2 form and 7 in the
    // scalar one.
    ScaleRuleRowSse2(mask + x, rule + x, n - x, base, scale);
}

// rule >= threshold where the larger of the two is the rule.
__attribute__((target("sse2"))) void SwitchRuleRowSse2(uint8_t* mask, const uint8_t* rule, int n,
                                                       uint8_t threshold) {
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rule + x));
        __m128i* at = reinterpret_cast<__m128i*>(mask + x);
        // SSE2 compares bytes for order only as signed, which would put 128 and above below 0; the
        // unsigned maximum avoids that. At threshold 128, rule 200 equals its maximum and gives
        // 255, while rule 100 gives 0. The OR keeps what earlier calls set, so the mask must hold
        // defined bytes beforehand.
        _mm_storeu_si128(at,
                         _mm_or_si128(_mm_loadu_si128(at), _mm_cmpeq_epi8(_mm_max_epu8(r, t), r)));
    }
    SwitchRuleRowScalar(mask + x, rule + x, n - x, threshold);
}

__attribute__((target("avx2"))) void SwitchRuleRowAvx2(uint8_t* mask, const uint8_t* rule, int n,
                                                       uint8_t threshold) {
    const __m256i t = _mm256_set1_epi8(static_cast<char>(threshold));
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rule + x));
        __m256i* at = reinterpret_cast<__m256i*>(mask + x);
        // The comparison yields whole bytes of 0 or 255, so the OR needs no further masking; a
        // threshold of 0 sets every byte.
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_loadu_si256(at),
                                                _mm256_cmpeq_epi8(_mm256_max_epu8(r, t), r)));
    }
    SwitchRuleRowSse2(mask + x, rule + x, n - x, threshold);
}

}  // namespace

// The three forms write the same bytes, so the level affects speed only.
ScaleRuleRowFn SelectScaleRuleRow() {
    return SelectForLevel<ScaleRuleRowFn>(ScaleRuleRowScalar, ScaleRuleRowSse2, ScaleRuleRowAvx2);
}

SwitchRuleRowFn SelectSwitchRuleRow() {
    return SelectForLevel<SwitchRuleRowFn>(SwitchRuleRowScalar, SwitchRuleRowSse2,
                                           SwitchRuleRowAvx2);
}

#else
ScaleRuleRowFn SelectScaleRuleRow() {
    return ScaleRuleRowScalar;
}
SwitchRuleRowFn SelectSwitchRuleRow() {
    return SwitchRuleRowScalar;
}
#endif

}  // namespace graphics
