// SSE2 and AVX2 forms of the per-frame 8888 rows of the screen blends. Each gives exactly the
// bytes of its scalar form in screen_blend_rows.h; the pixels after the last whole vector are
// left to the scalar form, which keeps the MMX groups counted from the row's start (a vector
// holds whole groups).
#include <cstring>

#include "graphics/screen_blend_rows.h"
#include "graphics/screen_blend_rows_x86.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("sse2"))) __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("sse2"))) void Store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

__attribute__((target("avx2"))) void Store32(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// ---- cross-fade, MMX path: one level for every byte

__attribute__((target("sse2"))) void CrossFadeRowMmx8888Sse2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, int n, int g) {
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(g));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Store16(out + x * 4, MixLanes(Load16(a + x * 4), Load16(b + x * 4), w));
    }
    CrossFadeRowMmxScalar<Format8888>(out + x * 4, a + x * 4, b + x * 4, n - x, g);
}

__attribute__((target("avx2"))) void CrossFadeRowMmx8888Avx2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, int n, int g) {
    const __m256i w = PairWeights(g);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        Store32(out + x * 4, MixPairs(Load32(a + x * 4), Load32(b + x * 4), w, w));
    }
    CrossFadeRowMmx8888Sse2(out + x * 4, a + x * 4, b + x * 4, n - x, g);
}

// ---- mask blend, MMX path: each pixel's map byte weighs both 16-bit lanes of the pixel
//
// A group of pixels whose map bytes are all 0 gives (255 * a) >> 8, all 255 gives (255 * b)
// >> 8: for a byte c that is c - 1, or 0 for 0, one saturating subtraction.

__attribute__((target("sse2"))) void MaskBlendRowMmx8888Sse2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, const uint8_t* map,
                                                             int n) {
    const __m128i one = _mm_set1_epi8(1);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        uint32_t four;
        std::memcpy(&four, map + x, 4);
        __m128i r;
        if (four == 0) {
            r = _mm_subs_epu8(Load16(a + x * 4), one);
        } else if (four == ~uint32_t{0}) {
            r = _mm_subs_epu8(Load16(b + x * 4), one);
        } else {
            __m128i w =
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
            w = _mm_unpacklo_epi16(w, w);
            r = MixLanes(Load16(a + x * 4), Load16(b + x * 4), w);
        }
        Store16(out + x * 4, r);
    }
    MaskBlendRowMmxScalar<4>(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

// ---- fade toward a colour: c - T1(c, f) + T1(C, f) on the colour bytes, worked in bytes
// (the sum never passes 255). For f below 255, T1(c, f) = (c * ceil(f * 65536 / 255)) >> 16
// exactly for every byte c; at 255 every colour byte becomes its colour. The top byte has
// multiplier 0 and nothing added, so it stays.

struct FadeConstants {
    uint16_t multiplier;  // of each colour byte
    uint8_t add[4];       // per byte of the pixel
};

FadeConstants MakeFadeConstants(int f, const FadeColour& colour) {
    FadeConstants k{};
    k.multiplier = f >= 255 ? 0 : static_cast<uint16_t>((f * 65536 + 254) / 255);
    for (int i = 0; i < 3; ++i) {
        k.add[i] = WeightT1(colour.bytes[i], static_cast<uint8_t>(f));
    }
    return k;
}

// The high multiply takes the even bytes of each 16-bit lane as they are and the odd ones in
// place: (c << 8) * m >> 16 holds (c * m) >> 16 in its top byte. The even lanes' multiplier
// serves blue and red, the odd one green and (with 0) the top byte.
__attribute__((target("sse2"))) __m128i Fade16(__m128i p, __m128i even_m, __m128i odd_m,
                                               __m128i add) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i t1 =
        _mm_or_si128(_mm_mulhi_epu16(_mm_and_si128(p, low), even_m),
                     _mm_andnot_si128(low, _mm_mulhi_epu16(_mm_andnot_si128(low, p), odd_m)));
    return _mm_add_epi8(_mm_sub_epi8(p, t1), add);
}

__attribute__((target("avx2"))) __m256i Fade32(__m256i p, __m256i even_m, __m256i odd_m,
                                               __m256i add) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i t1 = _mm256_or_si256(
        _mm256_mulhi_epu16(_mm256_and_si256(p, low), even_m),
        _mm256_andnot_si256(low, _mm256_mulhi_epu16(_mm256_andnot_si256(low, p), odd_m)));
    return _mm256_add_epi8(_mm256_sub_epi8(p, t1), add);
}

// At 255 the colour bytes are replaced outright (T2(c, 255) is 0) and the top byte stays.
constexpr int32_t kTopByte = static_cast<int32_t>(0xFF000000u);

// The four bytes of a pixel repeated over a vector.
int32_t PixelBytes(const uint8_t bytes[4]) {
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

__attribute__((target("sse2"))) void FadeRow8888Sse2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    const FadeConstants k = MakeFadeConstants(f, colour);
    const __m128i add = _mm_set1_epi32(PixelBytes(k.add));
    int x = 0;
    if (f >= 255) {
        const __m128i top = _mm_set1_epi32(kTopByte);
        for (; x + 4 <= n; x += 4) {
            Store16(row + x * 4, _mm_or_si128(_mm_and_si128(Load16(row + x * 4), top), add));
        }
    } else {
        const __m128i even_m = _mm_set1_epi16(static_cast<int16_t>(k.multiplier));
        const __m128i odd_m = _mm_set1_epi32(k.multiplier);
        for (; x + 4 <= n; x += 4) {
            Store16(row + x * 4, Fade16(Load16(row + x * 4), even_m, odd_m, add));
        }
    }
    FadeRowScalar<Format8888>(row + x * 4, n - x, f, colour);
}

__attribute__((target("avx2"))) void FadeRow8888Avx2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    const FadeConstants k = MakeFadeConstants(f, colour);
    const __m256i add = _mm256_set1_epi32(PixelBytes(k.add));
    int x = 0;
    if (f >= 255) {
        const __m256i top = _mm256_set1_epi32(kTopByte);
        for (; x + 8 <= n; x += 8) {
            Store32(row + x * 4, _mm256_or_si256(_mm256_and_si256(Load32(row + x * 4), top), add));
        }
    } else {
        const __m256i even_m = _mm256_set1_epi16(static_cast<int16_t>(k.multiplier));
        const __m256i odd_m = _mm256_set1_epi32(k.multiplier);
        for (; x + 8 <= n; x += 8) {
            Store32(row + x * 4, Fade32(Load32(row + x * 4), even_m, odd_m, add));
        }
    }
    FadeRow8888Sse2(row + x * 4, n - x, f, colour);
}

}  // namespace

// The map bytes are tested a vector at a time: a step of 32 pixels all 0 or all 255 reads
// only the one picture it shows, and every other step mixes all its pixels without testing
// them further, which costs less than a test and a branch for each eight.
__attribute__((target("avx2"))) void MaskBlendRowMmx8888Avx2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, const uint8_t* map,
                                                             int n) {
    const __m256i full = _mm256_set1_epi8(-1);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i m = Load32(map + x);
        const uint8_t* shown = _mm256_testz_si256(m, m)      ? a
                               : _mm256_testc_si256(m, full) ? b
                                                             : nullptr;
        if (shown != nullptr) {
            DimByOne(out + x * 4, shown + x * 4, 32);
        } else {
            for (int i = x; i < x + 32; i += 8) {
                Store32(out + i * 4,
                        MixPixelsByByteRow(Load32(a + i * 4), Load32(b + i * 4), map + i));
            }
        }
    }
    for (; x + 8 <= n; x += 8) {
        Store32(out + x * 4, MixPixelsByByteRow(Load32(a + x * 4), Load32(b + x * 4), map + x));
    }
    MaskBlendRowMmx8888Sse2(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

CrossFadeRowFn SelectCrossFadeRowMmx8888() {
    return SelectForLevel<CrossFadeRowFn>(CrossFadeRowMmxScalar<Format8888>,
                                          CrossFadeRowMmx8888Sse2, CrossFadeRowMmx8888Avx2);
}

MaskBlendRowFn SelectMaskBlendRowMmx8888() {
    return SelectForLevel<MaskBlendRowFn>(MaskBlendRowMmxScalar<4>, MaskBlendRowMmx8888Sse2,
                                          MaskBlendRowMmx8888Avx2, MaskBlendRowMmx8888Avx512);
}

FadeRowFn SelectFadeRow8888() {
    return SelectForLevel<FadeRowFn>(FadeRowScalar<Format8888>, FadeRow8888Sse2, FadeRow8888Avx2);
}

#else
CrossFadeRowFn SelectCrossFadeRowMmx8888() {
    return CrossFadeRowMmxScalar<Format8888>;
}
MaskBlendRowFn SelectMaskBlendRowMmx8888() {
    return MaskBlendRowMmxScalar<4>;
}
FadeRowFn SelectFadeRow8888() {
    return FadeRowScalar<Format8888>;
}
#endif

}  // namespace graphics
