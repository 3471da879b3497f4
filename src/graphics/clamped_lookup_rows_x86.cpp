// The AVX2 form of the clamped look-up row: sixteen sums at a time in 16-bit lanes, which
// saturate where the true sum leaves them (it lies outside the table either way), and the
// entries read one by one, four indices taken out of the vector at once: on this form's
// machines that is faster than the vector gather.
#include "graphics/clamped_lookup_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// The entries at the four indices held in the 16-bit parts of `indices`, lowest first.
void LookUpFour(uint8_t* out, uint64_t indices, const uint8_t* table) {
    for (int i = 0; i < 4; ++i, indices >>= 16) {
        out[i] = table[indices & 0xFFFF];
    }
}

__attribute__((target("avx2"))) void ClampedLookUpRowAvx2(uint8_t* out, const int16_t* map, int n,
                                                          int b, OutOfRange rule,
                                                          const uint8_t* table) {
    const __m256i progress = _mm256_set1_epi16(static_cast<int16_t>(b));
    const __m256i last = _mm256_set1_epi16(kClampedLookUpSize - 1);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        __m256i e = _mm256_adds_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + k)),
                                      progress);
        if (rule == OutOfRange::kLast) {
            // A negative sum, taken unsigned, lies above the last entry too.
            e = _mm256_min_epu16(e, last);
        } else {
            e = _mm256_min_epi16(_mm256_max_epi16(e, zero), last);
        }
        const __m128i lo = _mm256_castsi256_si128(e), hi = _mm256_extracti128_si256(e, 1);
        LookUpFour(out + k, _mm_cvtsi128_si64(lo), table);
        LookUpFour(out + k + 4, _mm_extract_epi64(lo, 1), table);
        LookUpFour(out + k + 8, _mm_cvtsi128_si64(hi), table);
        LookUpFour(out + k + 12, _mm_extract_epi64(hi, 1), table);
    }
    ClampedLookUpRowScalar(out + k, map + k, n - k, b, rule, table);
}

}  // namespace

ClampedLookUpRowFn SelectClampedLookUpRow() {
    return SelectForLevel<ClampedLookUpRowFn>(ClampedLookUpRowScalar, ClampedLookUpRowScalar,
                                              ClampedLookUpRowAvx2);
}

#else
ClampedLookUpRowFn SelectClampedLookUpRow() {
    return ClampedLookUpRowScalar;
}
#endif

}  // namespace graphics
