// The 512-bit form of the 8888 MMX block mask blend row: sixteen pixels, four whole blocks, a
// step, the bytes of BlockMaskBlendRowMmxScalar. Every function here carries its target in an
// attribute, so the file builds with the project's flags and runs only where the 512-bit level
// was detected.
#include <array>
#include <cstring>

#include "graphics/block_mask_blend_rows.h"
#include "graphics/block_mask_blend_rows_x86.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

static_assert(kMaskBlockWidth == 4, "a 128-bit part holds one block of 8888 pixels");

// The byte shuffle that spreads the four block values, repeated in each 128-bit part, over
// the pairs of MixPairs: part q is block q, one weight for both its halves.
constexpr std::array<uint8_t, 64> MakeSpread() {
    std::array<uint8_t, 64> index{};
    for (int t = 0; t < 64; ++t) {
        index[t] = static_cast<uint8_t>(t / 16);
    }
    return index;
}

alignas(64) constexpr std::array<uint8_t, 64> kSpread = MakeSpread();

}  // namespace

// A step whose four blocks are all 0 or all 255 gives c - 1 or 0 of one side, as the narrower
// forms do.
SORVELT_TARGET_AVX512 void BlockMaskBlendRowMmx8888Avx512(uint8_t* out, const uint8_t* a,
                                                          const uint8_t* b, const uint8_t* blocks,
                                                          int n) {
    const __m512i spread = _mm512_load_si512(kSpread.data());
    const __m512i one = _mm512_set1_epi8(1);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        uint32_t four;
        std::memcpy(&four, blocks + x / 4, 4);
        const __m512i pa = _mm512_loadu_si512(a + x * 4);
        const __m512i pb = _mm512_loadu_si512(b + x * 4);
        __m512i r;
        if (four == 0) {
            r = _mm512_subs_epu8(pa, one);
        } else if (four == ~uint32_t{0}) {
            r = _mm512_subs_epu8(pb, one);
        } else {
            const __m512i w =
                SpreadPairWeights(_mm512_set1_epi32(static_cast<int32_t>(four)), spread);
            r = MixPairs(pa, pb, w, w);
        }
        _mm512_storeu_si512(out + x * 4, r);
    }
    BlockMaskBlendRowMmx8888Avx2(out + x * 4, a + x * 4, b + x * 4, blocks + x / 4, n - x);
}

#endif

}  // namespace graphics
