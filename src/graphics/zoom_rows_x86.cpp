// SSE2 and AVX2 forms of the 8888 rows of a zoom of exactly 1024; each gives the bytes of the
// scalar zoom.
#include <algorithm>
#include <cstring>

#include "graphics/simd_level.h"
#include "graphics/zoom_rows.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// Four pixels' alpha bytes as weights of the three colour bytes (0 for the fourth byte).
__attribute__((target("sse2"))) __m128i ColourWeights4(__m128i a32) {
    __m128i w = _mm_or_si128(a32, _mm_slli_epi32(a32, 8));
    return _mm_or_si128(w, _mm_slli_epi32(a32, 16));
}

// d - floor(d * w / 255) + floor(s * w / 255) per byte: the table blend T2(d, w) + T1(s, w).
__attribute__((target("sse2"))) __m128i TableBlend16(__m128i d, __m128i s, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    const __m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
    const __m128i lo = _mm_add_epi16(_mm_sub_epi16(dl, Div255(_mm_mullo_epi16(dl, wl))),
                                     Div255(_mm_mullo_epi16(sl, wl)));
    const __m128i hi = _mm_add_epi16(_mm_sub_epi16(dh, Div255(_mm_mullo_epi16(dh, wh))),
                                     Div255(_mm_mullo_epi16(sh, wh)));
    return _mm_packus_epi16(lo, hi);
}

__attribute__((target("sse2"))) __m128i LoadAlpha4(const uint8_t* alpha) {
    uint32_t four;
    std::memcpy(&four, alpha, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero),
                              zero);
}

// Four pixels of the unit zoom. A group whose alpha bytes are all 0 is left as it is, one
// whose bytes are all 255 takes the source's colour bytes (T2(d, 255) + T1(s, 255) = s): the
// blend's own values, sooner.
__attribute__((target("sse2"))) void ZoomUnit4Sse2(uint8_t* dst, uint8_t* dst_alpha,
                                                   const uint8_t* src, const uint8_t* src_alpha) {
    uint32_t add;
    std::memcpy(&add, src_alpha, 4);
    if (add == 0) {
        return;
    }
    __m128i* at = reinterpret_cast<__m128i*>(dst);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (add == 0xFFFFFFFFu) {
        const __m128i top = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(d, top), _mm_andnot_si128(top, s)));
    } else {
        _mm_storeu_si128(at, TableBlend16(d, s, ColourWeights4(LoadAlpha4(src_alpha))));
    }
    if (dst_alpha) {
        uint32_t own;
        std::memcpy(&own, dst_alpha, 4);
        const int raised = _mm_cvtsi128_si32(_mm_adds_epu8(
            _mm_cvtsi32_si128(static_cast<int>(own)), _mm_cvtsi32_si128(static_cast<int>(add))));
        std::memcpy(dst_alpha, &raised, 4);
    }
}

__attribute__((target("sse2"))) void ZoomUnitRowSse2(uint8_t* dst, uint8_t* dst_alpha,
                                                     const uint8_t* src, const uint8_t* src_alpha,
                                                     int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        ZoomUnit4Sse2(dst + x * 4, dst_alpha ? dst_alpha + x : nullptr, src + x * 4, src_alpha + x);
    }
    ZoomUnitRowScalar(dst + x * 4, dst_alpha ? dst_alpha + x : nullptr, src + x * 4, src_alpha + x,
                      n - x);
}

// Eight pixels' table blend by weights in 32-bit lanes (0 to 255), the fourth byte of each
// left. The bytes stay where they are: the even ones (blue, red) are masked and the odd ones
// (green, the fourth) shifted down, so that a weight in both 16-bit lanes of a pixel serves
// the even bytes and the weight as it stands in 32 bits (0 over the fourth byte) the odd ones.
__attribute__((target("avx2"))) __m256i TableBlendLanes(__m256i d, __m256i s, __m256i w) {
    return _mm256_add_epi16(_mm256_sub_epi16(d, Div255(_mm256_mullo_epi16(d, w))),
                            Div255(_mm256_mullo_epi16(s, w)));
}

__attribute__((target("avx2"))) __m256i TableBlend32(__m256i d, __m256i s, __m256i w32) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i both = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
    const __m256i even = TableBlendLanes(_mm256_and_si256(d, low), _mm256_and_si256(s, low), both);
    const __m256i odd = TableBlendLanes(_mm256_srli_epi16(d, 8), _mm256_srli_epi16(s, 8), w32);
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

__attribute__((target("avx2"))) __m256i LoadAlpha8(const uint8_t* alpha) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha)));
}

__attribute__((target("avx2"))) void ZoomUnitRowAvx2(uint8_t* dst, uint8_t* dst_alpha,
                                                     const uint8_t* src, const uint8_t* src_alpha,
                                                     int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t add;
        std::memcpy(&add, src_alpha + x, 8);
        if (add == 0) {
            continue;
        }
        __m256i* at = reinterpret_cast<__m256i*>(dst + x * 4);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
        if (add == ~uint64_t{0}) {
            // Opaque: the source's colour bytes under this surface's fourth bytes.
            const __m256i top = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
            _mm256_storeu_si256(
                at, _mm256_or_si256(_mm256_and_si256(d, top), _mm256_andnot_si256(top, s)));
        } else {
            _mm256_storeu_si256(at, TableBlend32(d, s, LoadAlpha8(src_alpha + x)));
        }
        if (dst_alpha) {
            const __m128i own = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst_alpha + x));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_alpha + x),
                             _mm_adds_epu8(own, _mm_cvtsi64_si128(static_cast<int64_t>(add))));
        }
    }
    ZoomUnitRowSse2(dst + x * 4, dst_alpha ? dst_alpha + x : nullptr, src + x * 4, src_alpha + x,
                    n - x);
}

// Four pixels' weights e = (o * (a + (a != 0))) >> 8 in 32-bit lanes.
__attribute__((target("sse2"))) __m128i OpacityWeights4(const uint8_t* alpha, int o) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = LoadAlpha4(alpha);
    a = _mm_sub_epi32(a, _mm_cmpgt_epi32(a, zero));
    // o and a' are at most 256: their product fits 17 bits, so multiply in 16-bit halves.
    const __m128i lo = _mm_mullo_epi16(a, _mm_set1_epi32(o));
    const __m128i hi = _mm_mulhi_epu16(a, _mm_set1_epi32(o));
    return _mm_srli_epi32(_mm_or_si128(lo, _mm_slli_epi32(hi, 16)), 8);
}

__attribute__((target("sse2"))) void ZoomUnitRowExSse2(uint8_t* dst, const uint8_t* src,
                                                       const uint8_t* src_alpha, int n, int o,
                                                       bool screen) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(dst + x * 4);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
        const __m128i e = OpacityWeights4(src_alpha + x, o);
        if (!screen) {
            const __m128i w = _mm_min_epi16(e, _mm_set1_epi32(255));
            _mm_storeu_si128(at, TableBlend16(d, s, ColourWeights4(w)));
            continue;
        }
        // e (up to 256) over the three colour bytes, 0 over the fourth.
        const __m128i e16 = _mm_or_si128(e, _mm_slli_epi32(e, 16));
        const __m128i mask = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
        const __m128i el = _mm_and_si128(_mm_unpacklo_epi32(e16, e16), mask);
        const __m128i eh = _mm_and_si128(_mm_unpackhi_epi32(e16, e16), mask);
        const __m128i full = _mm_set1_epi16(255);
        const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
        const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
        const __m128i share_l = _mm_srli_epi16(_mm_mullo_epi16(el, sl), 8);
        const __m128i share_h = _mm_srli_epi16(_mm_mullo_epi16(eh, sh), 8);
        const __m128i lo =
            _mm_add_epi16(dl, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, dl), share_l), 8));
        const __m128i hi =
            _mm_add_epi16(dh, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, dh), share_h), 8));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
    ZoomUnitRowExScalar(dst + x * 4, src + x * 4, src_alpha + x, n - x, o, screen);
}

__attribute__((target("avx2"))) void ZoomUnitRowExAvx2(uint8_t* dst, const uint8_t* src,
                                                       const uint8_t* src_alpha, int n, int o,
                                                       bool screen) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i colour = _mm256_set1_epi64x(0x0000FFFFFFFFFFFF);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t any;
        std::memcpy(&any, src_alpha + x, 8);
        if (any == 0) {
            continue;  // every weight 0
        }
        __m256i* at = reinterpret_cast<__m256i*>(dst + x * 4);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
        __m256i a = LoadAlpha8(src_alpha + x);
        a = _mm256_sub_epi32(a, _mm256_cmpgt_epi32(a, zero));
        const __m256i e = _mm256_srli_epi32(_mm256_mullo_epi32(a, _mm256_set1_epi32(o)), 8);
        if (!screen) {
            _mm256_storeu_si256(at,
                                TableBlend32(d, s, _mm256_min_epu32(e, _mm256_set1_epi32(255))));
            continue;
        }
        // e (up to 256) over the three colour bytes of each pixel, in the order the byte
        // unpacks lay the pixels out; 0 over the fourth byte.
        const __m256i e16 = _mm256_or_si256(e, _mm256_slli_epi32(e, 16));
        const __m256i el = _mm256_and_si256(_mm256_unpacklo_epi32(e16, e16), colour);
        const __m256i eh = _mm256_and_si256(_mm256_unpackhi_epi32(e16, e16), colour);
        const __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
        const __m256i share_l =
            _mm256_srli_epi16(_mm256_mullo_epi16(el, _mm256_unpacklo_epi8(s, zero)), 8);
        const __m256i share_h =
            _mm256_srli_epi16(_mm256_mullo_epi16(eh, _mm256_unpackhi_epi8(s, zero)), 8);
        const __m256i lo = _mm256_add_epi16(
            dl, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, dl), share_l), 8));
        const __m256i hi = _mm256_add_epi16(
            dh, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, dh), share_h), 8));
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    ZoomUnitRowExSse2(dst + x * 4, src + x * 4, src_alpha + x, n - x, o, screen);
}

}  // namespace

ZoomUnitRowFn SelectZoomUnitRow8888() {
    return SelectForLevel<ZoomUnitRowFn>(nullptr, ZoomUnitRowSse2, ZoomUnitRowAvx2);
}

ZoomUnitRowExFn SelectZoomUnitRowEx8888() {
    return SelectForLevel<ZoomUnitRowExFn>(nullptr, ZoomUnitRowExSse2, ZoomUnitRowExAvx2);
}

#else
ZoomUnitRowFn SelectZoomUnitRow8888() {
    return nullptr;
}
ZoomUnitRowExFn SelectZoomUnitRowEx8888() {
    return nullptr;
}
#endif

}  // namespace graphics
