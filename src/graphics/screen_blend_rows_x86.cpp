// SSE2 and AVX2 forms of the per-frame 8888 rows of the screen blends. Each gives exactly the
// bytes of its scalar form in screen_blend_rows.h; the pixels after the last whole vector are
// left to the scalar form, which keeps the MMX groups counted from the row's start (a vector
// holds whole groups).
#include <cstring>

#include "graphics/screen_blend_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// ---- 16-bit lane arithmetic shared by the rows

// ((255 - w) * a + w * b) >> 8 in 16-bit lanes.
__attribute__((target("sse2"))) __m128i MmxMix(__m128i a, __m128i b, __m128i w) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, w)), 8);
}

__attribute__((target("avx2"))) __m256i MmxMix(__m256i a, __m256i b, __m256i w) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), w);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, w)), 8);
}

// Sixteen bytes of a and b mixed by the bytes of w (weights already spread over the bytes).
__attribute__((target("sse2"))) void MixBytes16(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i lo = MmxMix(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero),
                              _mm_unpacklo_epi8(w, zero));
    const __m128i hi = MmxMix(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero),
                              _mm_unpackhi_epi8(w, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}

__attribute__((target("avx2"))) void MixBytes32(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                __m256i w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i lo = MmxMix(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero),
                              _mm256_unpacklo_epi8(w, zero));
    const __m256i hi = MmxMix(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero),
                              _mm256_unpackhi_epi8(w, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(lo, hi));
}

// ---- cross-fade, MMX path: one level for every byte

__attribute__((target("sse2"))) void CrossFadeRowMmx8888Sse2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, int n, int g) {
    const __m128i w = _mm_set1_epi8(static_cast<char>(g));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        MixBytes16(out + x * 4, a + x * 4, b + x * 4, w);
    }
    CrossFadeRowMmxScalar<Format8888>(out + x * 4, a + x * 4, b + x * 4, n - x, g);
}

__attribute__((target("avx2"))) void CrossFadeRowMmx8888Avx2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, int n, int g) {
    const __m256i w = _mm256_set1_epi8(static_cast<char>(g));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        MixBytes32(out + x * 4, a + x * 4, b + x * 4, w);
    }
    CrossFadeRowMmx8888Sse2(out + x * 4, a + x * 4, b + x * 4, n - x, g);
}

// ---- mask blend, MMX path: each pixel's map byte spread over its four bytes

__attribute__((target("sse2"))) __m128i SpreadMap4(const uint8_t* map) {
    uint32_t four;
    std::memcpy(&four, map, 4);
    __m128i w = _mm_cvtsi32_si128(static_cast<int>(four));
    w = _mm_unpacklo_epi8(w, w);
    return _mm_unpacklo_epi16(w, w);
}

__attribute__((target("sse2"))) void MaskBlendRowMmx8888Sse2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, const uint8_t* map,
                                                             int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        MixBytes16(out + x * 4, a + x * 4, b + x * 4, SpreadMap4(map + x));
    }
    MaskBlendRowMmxScalar<4>(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

__attribute__((target("avx2"))) void MaskBlendRowMmx8888Avx2(uint8_t* out, const uint8_t* a,
                                                             const uint8_t* b, const uint8_t* map,
                                                             int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i m =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(map + x)));
        MixBytes32(out + x * 4, a + x * 4, b + x * 4,
                   _mm256_mullo_epi32(m, _mm256_set1_epi32(0x01010101)));
    }
    MaskBlendRowMmx8888Sse2(out + x * 4, a + x * 4, b + x * 4, map + x, n - x);
}

// ---- fade toward a colour: c - floor(c * f / 255) + T1(C, f) on the colour bytes; the top
// byte has weight 0 and nothing added, so it stays

// The lanes' T1(C, f), in the bytes' order blue, green, red and 0 for the top byte.
void FadeLanes(int f, const FadeColour& colour, int16_t lanes[4]) {
    for (int i = 0; i < 3; ++i) {
        lanes[i] = static_cast<int16_t>(WeightT1(colour.bytes[i], static_cast<uint8_t>(f)));
    }
    lanes[3] = 0;
}

__attribute__((target("sse2"))) __m128i Fade8(__m128i c, __m128i weight, __m128i add) {
    return _mm_add_epi16(_mm_sub_epi16(c, Div255(_mm_mullo_epi16(c, weight))), add);
}

__attribute__((target("avx2"))) __m256i Fade16(__m256i c, __m256i weight, __m256i add) {
    return _mm256_add_epi16(_mm256_sub_epi16(c, Div255(_mm256_mullo_epi16(c, weight))), add);
}

__attribute__((target("sse2"))) void FadeRow8888Sse2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    int16_t t[4];
    FadeLanes(f, colour, t);
    const auto ff = static_cast<int16_t>(f);
    const __m128i weight = _mm_setr_epi16(ff, ff, ff, 0, ff, ff, ff, 0);
    const __m128i add = _mm_setr_epi16(t[0], t[1], t[2], 0, t[0], t[1], t[2], 0);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + x * 4);
        const __m128i p = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(Fade8(_mm_unpacklo_epi8(p, zero), weight, add),
                                              Fade8(_mm_unpackhi_epi8(p, zero), weight, add)));
    }
    FadeRowScalar<Format8888>(row + x * 4, n - x, f, colour);
}

__attribute__((target("avx2"))) void FadeRow8888Avx2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    int16_t t[4];
    FadeLanes(f, colour, t);
    const auto ff = static_cast<int16_t>(f);
    const __m256i weight =
        _mm256_setr_epi16(ff, ff, ff, 0, ff, ff, ff, 0, ff, ff, ff, 0, ff, ff, ff, 0);
    const __m256i add = _mm256_setr_epi16(t[0], t[1], t[2], 0, t[0], t[1], t[2], 0, t[0], t[1],
                                          t[2], 0, t[0], t[1], t[2], 0);
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x * 4);
        const __m256i p = _mm256_loadu_si256(at);
        _mm256_storeu_si256(
            at, _mm256_packus_epi16(Fade16(_mm256_unpacklo_epi8(p, zero), weight, add),
                                    Fade16(_mm256_unpackhi_epi8(p, zero), weight, add)));
    }
    FadeRow8888Sse2(row + x * 4, n - x, f, colour);
}

}  // namespace

CrossFadeRowFn SelectCrossFadeRowMmx8888() {
    return SelectForLevel<CrossFadeRowFn>(CrossFadeRowMmxScalar<Format8888>,
                                          CrossFadeRowMmx8888Sse2, CrossFadeRowMmx8888Avx2);
}

MaskBlendRowFn SelectMaskBlendRowMmx8888() {
    return SelectForLevel<MaskBlendRowFn>(MaskBlendRowMmxScalar<4>, MaskBlendRowMmx8888Sse2,
                                          MaskBlendRowMmx8888Avx2);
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
