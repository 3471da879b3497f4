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

// ---- fade toward a colour: c - T1(c, f) + T1(C, f) on the colour bytes, worked in bytes
// (the sum never passes 255). For f below 255, T1(c, f) = (c * ceil(f * 65536 / 255)) >> 16
// exactly for every byte c; at 255 every colour byte becomes its colour. The top byte has
// multiplier 0 and nothing added, so it stays.

struct FadeConstants {
    uint16_t multiplier[4];  // per byte of the pixel
    uint8_t add[4];
};

FadeConstants MakeFadeConstants(int f, const FadeColour& colour) {
    FadeConstants k{};
    for (int i = 0; i < 3; ++i) {
        k.multiplier[i] = f >= 255 ? 0 : static_cast<uint16_t>((f * 65536 + 254) / 255);
        k.add[i] = WeightT1(colour.bytes[i], static_cast<uint8_t>(f));
    }
    return k;
}

// At 255 the colour bytes are replaced outright: T2(c, 255) is 0.
constexpr uint32_t kKeepTopByte = 0xFF000000u;

__attribute__((target("sse2"))) __m128i Fade16(__m128i p, __m128i m, __m128i add, __m128i keep) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t1 = _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(p, zero), m),
                                        _mm_mulhi_epu16(_mm_unpackhi_epi8(p, zero), m));
    return _mm_add_epi8(_mm_sub_epi8(_mm_and_si128(p, keep), t1), add);
}

__attribute__((target("avx2"))) __m256i Fade32(__m256i p, __m256i m, __m256i add, __m256i keep) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t1 = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(p, zero), m),
                                           _mm256_mulhi_epu16(_mm256_unpackhi_epi8(p, zero), m));
    return _mm256_add_epi8(_mm256_sub_epi8(_mm256_and_si256(p, keep), t1), add);
}

// The four bytes of a pixel repeated over a vector.
int32_t PixelBytes(const uint8_t bytes[4]) {
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

__attribute__((target("sse2"))) void FadeRow8888Sse2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    const FadeConstants k = MakeFadeConstants(f, colour);
    const auto lane = [&k](int i) { return static_cast<int16_t>(k.multiplier[i]); };
    const __m128i m = _mm_setr_epi16(lane(0), lane(1), lane(2), 0, lane(0), lane(1), lane(2), 0);
    const __m128i add = _mm_set1_epi32(PixelBytes(k.add));
    const __m128i keep = _mm_set1_epi32(f >= 255 ? static_cast<int32_t>(kKeepTopByte) : -1);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + x * 4);
        _mm_storeu_si128(at, Fade16(_mm_loadu_si128(at), m, add, keep));
    }
    FadeRowScalar<Format8888>(row + x * 4, n - x, f, colour);
}

__attribute__((target("avx2"))) void FadeRow8888Avx2(uint8_t* row, int n, int f,
                                                     const FadeColour& colour) {
    const FadeConstants k = MakeFadeConstants(f, colour);
    const auto lane = [&k](int i) { return static_cast<int16_t>(k.multiplier[i]); };
    const int16_t b = lane(0), g = lane(1), r = lane(2);
    const __m256i m = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    const __m256i add = _mm256_set1_epi32(PixelBytes(k.add));
    const __m256i keep = _mm256_set1_epi32(f >= 255 ? static_cast<int32_t>(kKeepTopByte) : -1);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x * 4);
        _mm256_storeu_si256(at, Fade32(_mm256_loadu_si256(at), m, add, keep));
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
