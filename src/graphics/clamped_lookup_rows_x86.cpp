// The AVX2 form of the clamped look-up row: sixteen sums at a time in 16-bit lanes, which
// saturate where the true sum leaves them (it lies outside the table either way), and the
// entries gathered eight at a time.
#include "graphics/clamped_lookup_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// Eight entries gathered as the low bytes of 32-bit lanes.
__attribute__((target("avx2"))) __m256i GatherEntries(const uint8_t* table, __m128i indices) {
    return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table),
                                                   _mm256_cvtepu16_epi32(indices), 1),
                            _mm256_set1_epi32(0xFF));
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
        const __m256i lo = GatherEntries(table, _mm256_castsi256_si128(e));
        const __m256i hi = GatherEntries(table, _mm256_extracti128_si256(e, 1));
        // 32-bit lanes to bytes: lanes 0-7 then 8-15 once the halves are put in order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
        const __m128i bytes =
            _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), bytes);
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
