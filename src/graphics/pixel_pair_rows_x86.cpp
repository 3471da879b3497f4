// The AVX2 forms of the ripple rows: the columns eight at a time, and four pairs of 8888
// pixels read as four 8-byte words and stored as one 32-byte vector, a quarter as many stores
// as pair by pair; the mixed pairs read four from each picture and mix them as one vector.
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

__attribute__((target("avx2"))) __m256i FourPairs(const uint8_t* source, const int32_t* columns) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(source, columns)),
                                   TwoPairs(source, columns + 2), 1);
}

__attribute__((target("avx2"))) void CopyPixelPairsRow8888Avx2(uint8_t* out, const uint8_t* source,
                                                               const int32_t* columns, int pairs) {
    int k = 0;
    for (; k + 4 <= pairs; k += 4) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<size_t>(k) * 8),
                            FourPairs(source, columns + k));
    }
    CopyPixelPairsRow<4>(out + static_cast<size_t>(k) * 8, source, columns + k, pairs - k);
}

__attribute__((target("avx2"))) void MixPixelPairsRow8888Avx2(uint8_t* out, const uint8_t* a,
                                                              const uint8_t* b,
                                                              const int32_t* columns, int pairs,
                                                              int g) {
    const __m256i w = PairWeights(g);
    int k = 0;
    for (; k + 4 <= pairs; k += 4) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<size_t>(k) * 8),
                            MixPairs(FourPairs(a, columns + k), FourPairs(b, columns + k), w, w));
    }
    MixPixelPairsRow8888Scalar(out + static_cast<size_t>(k) * 8, a, b, columns + k, pairs - k, g);
}

// Eight columns from the pairs at x and their eight shifts (the low bytes of `shift`).
__attribute__((target("avx2"))) void StoreColumns(int32_t* columns, __m256i x, __m128i shift,
                                                  __m256i last) {
    const __m256i sx = _mm256_add_epi32(x, _mm256_cvtepi8_epi32(shift));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns),
                        _mm256_min_epi32(_mm256_max_epi32(sx, _mm256_setzero_si256()), last));
}

// Sixteen columns a step: the keys pick their shifts from the two halves of the table by a
// byte shuffle each (key bit 4 chooses the half), then widen to the columns.
__attribute__((target("avx2"))) void ShiftedColumnsAvx2(int32_t* columns, const uint8_t* keys,
                                                        int pairs, const int8_t* shifts, int last) {
    static_assert(kWaveKeys == 32, "two 16-byte halves of the table");
    const __m128i low_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifts));
    const __m128i high_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifts + 16));
    const __m256i top = _mm256_set1_epi32(last);
    const __m256i eight = _mm256_set1_epi32(16);
    __m256i x = _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14);
    int k = 0;
    for (; k + 16 <= pairs; k += 16) {
        const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + k));
        const __m128i shift =
            _mm_blendv_epi8(_mm_shuffle_epi8(low_half, key), _mm_shuffle_epi8(high_half, key),
                            _mm_slli_epi16(key, 3));
        StoreColumns(columns + k, x, shift, top);
        x = _mm256_add_epi32(x, eight);
        StoreColumns(columns + k + 8, x, _mm_srli_si128(shift, 8), top);
        x = _mm256_add_epi32(x, eight);
    }
    ShiftedColumnsFrom(k, columns, keys, pairs, shifts, last);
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

MixPixelPairsRowFn SelectMixPixelPairsRow8888() {
    return SelectForLevel<MixPixelPairsRowFn>(MixPixelPairsRow8888Scalar,
                                              MixPixelPairsRow8888Scalar, MixPixelPairsRow8888Avx2);
}

#else
ShiftedColumnsFn SelectShiftedColumns() {
    return ShiftedColumnsScalar;
}
CopyPixelPairsRowFn SelectCopyPixelPairsRow8888() {
    return CopyPixelPairsRow<4>;
}
MixPixelPairsRowFn SelectMixPixelPairsRow8888() {
    return MixPixelPairsRow8888Scalar;
}
#endif

}  // namespace graphics
