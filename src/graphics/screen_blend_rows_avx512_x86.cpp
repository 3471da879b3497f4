// The 512-bit form of the 8888 MMX mask blend row: sixteen pixels a step, the bytes of
// MaskBlendRowMmxScalar<4>. Every function here carries its target in an attribute, so the
// file builds with the project's flags and runs only where the 512-bit level was detected.
#include <array>
#include <cstring>

#include "graphics/screen_blend_rows.h"
#include "graphics/screen_blend_rows_x86.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD

#define SORVELT_TARGET_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

namespace {

// Byte permutes over two sources (bit 6 of an index picks the second). The pixels are mixed as
// in MixPairs: the bytes of a and b interleaved within each 128-bit quarter, the low eight bytes
// of a quarter (its pixels 0 and 1) in one vector and the high eight (pixels 2 and 3) in the
// other. Their pair weights (255 - m, m) come from the map bytes (second source: 255 - m, as ~m).
// The mixed sums stand in the high byte of each 16-bit lane, and one permute gathers them back
// in pixel order, in place of two shifts and a pack. Each table is a permute's 64 indexes.
enum class PermuteOf { kWeightsLo, kWeightsHi, kGather };

constexpr std::array<uint8_t, 64> MakePermute(PermuteOf what) {
    std::array<uint8_t, 64> index{};
    for (int t = 0; t < 64; ++t) {
        const int quarter = t / 16, byte = t % 16;
        if (what == PermuteOf::kGather) {
            index[t] =
                static_cast<uint8_t>((byte < 8 ? 0 : 64) + quarter * 16 + (byte % 8) * 2 + 1);
        } else {
            const int pixel = quarter * 4 + (what == PermuteOf::kWeightsHi ? 2 : 0) + byte / 8;
            index[t] = static_cast<uint8_t>((t % 2 == 0 ? 64 : 0) + pixel);
        }
    }
    return index;
}

alignas(64) constexpr std::array<uint8_t, 64> kWeightsLo = MakePermute(PermuteOf::kWeightsLo);
alignas(64) constexpr std::array<uint8_t, 64> kWeightsHi = MakePermute(PermuteOf::kWeightsHi);
alignas(64) constexpr std::array<uint8_t, 64> kGather = MakePermute(PermuteOf::kGather);

SORVELT_TARGET_AVX512 __m512i LoadPermute(const std::array<uint8_t, 64>& index) {
    return _mm512_load_si512(index.data());
}

}  // namespace

SORVELT_TARGET_AVX512 void MaskBlendRowMmx8888Avx512(uint8_t* out, const uint8_t* a,
                                                     const uint8_t* b, const uint8_t* map, int n) {
    const __m512i weights_lo = LoadPermute(kWeightsLo), weights_hi = LoadPermute(kWeightsHi);
    const __m512i gather = LoadPermute(kGather);
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i offset = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i back = _mm512_set1_epi16(255 * 128);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        uint64_t low, high;
        std::memcpy(&low, map + x, 8);
        std::memcpy(&high, map + x + 8, 8);
        const __m512i pa = _mm512_loadu_si512(a + x * 4);
        const __m512i pb = _mm512_loadu_si512(b + x * 4);
        __m512i r;
        if ((low | high) == 0) {
            r = _mm512_subs_epu8(pa, one);
        } else if ((low & high) == ~uint64_t{0}) {
            r = _mm512_subs_epu8(pb, one);
        } else {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + x));
            const __m512i weights = _mm512_castsi128_si512(m);
            const __m512i complements = _mm512_castsi128_si512(_mm_xor_si128(m, _mm_set1_epi8(-1)));
            const __m512i sa = _mm512_xor_si512(pa, offset), sb = _mm512_xor_si512(pb, offset);
            const __m512i lo = _mm512_add_epi16(
                _mm512_maddubs_epi16(_mm512_permutex2var_epi8(weights, weights_lo, complements),
                                     _mm512_unpacklo_epi8(sa, sb)),
                back);
            const __m512i hi = _mm512_add_epi16(
                _mm512_maddubs_epi16(_mm512_permutex2var_epi8(weights, weights_hi, complements),
                                     _mm512_unpackhi_epi8(sa, sb)),
                back);
            r = _mm512_permutex2var_epi8(lo, gather, hi);
        }
        _mm512_storeu_si512(out + x * 4, r);
    }
    MaskBlendRowMmx8888Avx2(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

#undef SORVELT_TARGET_AVX512

#endif

}  // namespace graphics
