// The AVX2 forms of the ripple rows: the columns eight at a time, and four pairs of 8888
// pixels read as four 8-byte words and stored as one 32-byte vector, a quarter as many stores
// as pair by pair.
#include "graphics/pixel_pair_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("avx2"))) __m128i TwoPairs(const uint8_t* source, const int32_t* columns) {
    const __m128i first = _mm_loadl_epi64(
        reinterpret_cast<const __m128i*>(source + static_cast<size_t>(columns[0]) * 4));
    int64_t second;
    std::memcpy(&second, source + static_cast<size_t>(columns[1]) * 4, 8);
    return _mm_insert_epi64(first, second, 1);
}

__attribute__((target("avx2"))) void CopyPixelPairsRow8888Avx2(uint8_t* out, const uint8_t* source,
                                                               const int32_t* columns, int pairs) {
    int k = 0;
    for (; k + 4 <= pairs; k += 4) {
        const __m256i four =
            _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(source, columns + k)),
                                    TwoPairs(source, columns + k + 2), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<size_t>(k) * 8), four);
    }
    CopyPixelPairsRow<4>(out + static_cast<size_t>(k) * 8, source, columns + k, pairs - k);
}

// Eight columns a step, the wave's shifts gathered.
__attribute__((target("avx2"))) void ShiftedColumnsAvx2(int32_t* columns, const int32_t* distance,
                                                        int pairs, int phase, const int32_t* shifts,
                                                        int last) {
    const __m256i p = _mm256_set1_epi32(phase);
    const __m256i wrap = _mm256_set1_epi32(kWaveSize - 1);
    const __m256i top = _mm256_set1_epi32(last);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i step = _mm256_set1_epi32(16);
    __m256i x = _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14);
    int k = 0;
    for (; k + 8 <= pairs; k += 8) {
        const __m256i at = _mm256_and_si256(
            _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(distance + k)), p),
            wrap);
        const __m256i sx = _mm256_add_epi32(x, _mm256_i32gather_epi32(shifts, at, 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + k),
                            _mm256_min_epi32(_mm256_max_epi32(sx, zero), top));
        x = _mm256_add_epi32(x, step);
    }
    ShiftedColumnsFrom(k, columns, distance, pairs, phase, shifts, last);
}

}  // namespace

ShiftedColumnsFn SelectShiftedColumns() {
    return SelectForLevel<ShiftedColumnsFn>(ShiftedColumnsScalar, ShiftedColumnsScalar,
                                            ShiftedColumnsAvx2);
}

CopyPixelPairsRowFn SelectCopyPixelPairsRow8888() {
    return SelectForLevel<CopyPixelPairsRowFn>(CopyPixelPairsRow<4>, CopyPixelPairsRow<4>,
                                               CopyPixelPairsRow8888Avx2);
}

#else
ShiftedColumnsFn SelectShiftedColumns() {
    return ShiftedColumnsScalar;
}
CopyPixelPairsRowFn SelectCopyPixelPairsRow8888() {
    return CopyPixelPairsRow<4>;
}
#endif

}  // namespace graphics
