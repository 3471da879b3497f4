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
namespace {

// The byte shuffles that spread sixteen map bytes, repeated in each 128-bit part, over the
// pairs of MixPairs: part q mixes pixels 4q and 4q + 1 in its low eight bytes (`high` false)
// and 4q + 2 and 4q + 3 in its high eight, each pixel's weight over its four byte pairs.
constexpr std::array<uint8_t, 64> MakeSpread(bool high) {
    std::array<uint8_t, 64> index{};
    for (int t = 0; t < 64; ++t) {
        index[t] = static_cast<uint8_t>(t / 16 * 4 + (high ? 2 : 0) + t % 16 / 8);
    }
    return index;
}

alignas(64) constexpr std::array<uint8_t, 64> kSpreadLo = MakeSpread(false);
alignas(64) constexpr std::array<uint8_t, 64> kSpreadHi = MakeSpread(true);

}  // namespace

SORVELT_TARGET_AVX512 void MaskBlendRowMmx8888Avx512(uint8_t* out, const uint8_t* a,
                                                     const uint8_t* b, const uint8_t* map, int n) {
    const __m512i spread_lo = _mm512_load_si512(kSpreadLo.data());
    const __m512i spread_hi = _mm512_load_si512(kSpreadHi.data());
    const __m512i one = _mm512_set1_epi8(1);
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
            // The zero-masked broadcast under a full mask: the plain one leaves GCC 12 warning
            // of an uninitialised register inside its header.
            const __m512i m = _mm512_maskz_broadcast_i32x4(
                0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + x)));
            r = MixPairs(pa, pb, SpreadPairWeights(m, spread_lo), SpreadPairWeights(m, spread_hi));
        }
        _mm512_storeu_si512(out + x * 4, r);
    }
    MaskBlendRowMmx8888Avx2(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

#endif

}  // namespace graphics
