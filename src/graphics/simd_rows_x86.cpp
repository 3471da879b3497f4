// SSE2 and AVX2 forms of the per-frame 8888 row kernels. Each gives exactly the bytes of its
// scalar form; the ends of rows that do not fill a vector are left to the scalar form.
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/copy_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// ---- keyed copy: pixels whose low 24 bits are 0x00FF00 keep the destination

__attribute__((target("sse2"))) void KeyCopyRow8888Sse2(uint8_t* dst, const uint8_t* src, int n) {
    const __m128i low24 = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(0x0000FF00);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x * 4));
        const __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(s, low24), key);
        const __m128i r = _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), r);
    }
    KeyCopyRowScalar<Format8888>(dst + x * 4, src + x * 4, n - x);
}

__attribute__((target("avx2"))) void KeyCopyRow8888Avx2(uint8_t* dst, const uint8_t* src, int n) {
    const __m256i low24 = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i key = _mm256_set1_epi32(0x0000FF00);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x * 4));
        const __m256i is_key = _mm256_cmpeq_epi32(_mm256_and_si256(s, low24), key);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x * 4),
                            _mm256_blendv_epi8(s, d, is_key));
    }
    KeyCopyRow8888Sse2(dst + x * 4, src + x * 4, n - x);
}

// ---- MMX-path blend of 8888 rows: 8-byte blocks are pixel pairs counted from the row start

// Four pixels: each weight byte spread over its pixel's four bytes.
__attribute__((target("sse2"))) __m128i SpreadWeights4(const uint8_t* weights) {
    uint32_t four;
    std::memcpy(&four, weights, 4);
    __m128i w = _mm_cvtsi32_si128(static_cast<int>(four));
    w = _mm_unpacklo_epi8(w, w);
    return _mm_unpacklo_epi16(w, w);
}

// Four pixels' weights under opacity o from their alpha bytes, spread as above. (o * a') fits
// 16 bits unless both are 256, and o = 256 leaves a' as it is.
__attribute__((target("sse2"))) __m128i OpacityWeights4(const uint8_t* alpha, __m128i o,
                                                        bool full) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t four;
    std::memcpy(&four, alpha, 4);
    __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    a = _mm_sub_epi16(a, _mm_cmpgt_epi16(a, zero));
    __m128i w = full ? a : _mm_srli_epi16(_mm_mullo_epi16(a, o), 8);
    w = _mm_unpacklo_epi16(_mm_min_epi16(w, _mm_set1_epi16(255)), zero);
    w = _mm_or_si128(w, _mm_slli_epi32(w, 8));
    return _mm_or_si128(w, _mm_slli_epi32(w, 16));
}

// Four pixels d and s mixed by spread weights w; a pixel pair is one 8-byte block, whose rule
// holds when both pixels' weights agree.
__attribute__((target("sse2"))) __m128i MixPixels4Sse2(__m128i d, __m128i s, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full16 = _mm_set1_epi16(255);
    const __m128i pixel_zero = _mm_cmpeq_epi32(w, zero);
    const __m128i pixel_full = _mm_cmpeq_epi32(w, _mm_set1_epi32(-1));
    const __m128i block_zero =
        _mm_and_si128(pixel_zero, _mm_shuffle_epi32(pixel_zero, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i block_full =
        _mm_and_si128(pixel_full, _mm_shuffle_epi32(pixel_full, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i w_lo = _mm_unpacklo_epi8(w, zero), w_hi = _mm_unpackhi_epi8(w, zero);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full16, w_lo)),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), w_lo)),
        8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full16, w_hi)),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), w_hi)),
        8);
    __m128i r = _mm_packus_epi16(lo, hi);
    r = _mm_or_si128(_mm_and_si128(block_zero, d), _mm_andnot_si128(block_zero, r));
    return _mm_or_si128(_mm_and_si128(block_full, s), _mm_andnot_si128(block_full, r));
}

// Four pixels blended with spread weights. Four transparent pixels leave the destination and
// four opaque ones copy the source, as the blocks' rules give, without the arithmetic.
__attribute__((target("sse2"))) void BlendPixels4Sse2(uint8_t* dst, const uint8_t* src, __m128i w) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(w, _mm_setzero_si128())) == 0xFFFF) {
        return;
    }
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(w, _mm_set1_epi32(-1))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    __m128i* at = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(at, MixPixels4Sse2(_mm_loadu_si128(at), s, w));
}

// One pixel pair (one whole block) blended with the spread weights in the low half of w; its
// eight bytes alone are read and written.
__attribute__((target("sse2"))) void BlendPixels2Sse2(uint8_t* dst, const uint8_t* src, __m128i w) {
    __m128i* at = reinterpret_cast<__m128i*>(dst);
    const __m128i two = _mm_move_epi64(w);
    _mm_storel_epi64(at,
                     MixPixels4Sse2(_mm_loadl_epi64(at),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)), two));
}

__attribute__((target("sse2"))) void BlendRowMmx8888Sse2(uint8_t* dst, const uint8_t* src,
                                                         const uint8_t* weights, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        BlendPixels4Sse2(dst + x * 4, src + x * 4, SpreadWeights4(weights + x));
    }
    if (x + 2 <= n) {
        const uint16_t two = static_cast<uint16_t>(weights[x] | weights[x + 1] << 8);
        // A wholly opaque pair (one block) is copied and a wholly transparent one left, as
        // the block's rule gives; a text cell's rows end in one.
        if (two == 0xFFFF) {
            std::memcpy(dst + x * 4, src + x * 4, 8);
        } else if (two != 0) {
            __m128i w = _mm_cvtsi32_si128(two);
            w = _mm_unpacklo_epi8(w, w);
            BlendPixels2Sse2(dst + x * 4, src + x * 4, _mm_unpacklo_epi16(w, w));
        }
        x += 2;
    }
    BlendRowMmxScalar<4>(dst + x * 4, src + x * 4, weights + x, n - x);
}

__attribute__((target("sse2"))) void BlendRowMmxOpacity8888Sse2(uint8_t* dst, const uint8_t* src,
                                                                const uint8_t* alpha, int n,
                                                                int o) {
    const __m128i o16 = _mm_set1_epi16(static_cast<int16_t>(o));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        BlendPixels4Sse2(dst + x * 4, src + x * 4, OpacityWeights4(alpha + x, o16, o == 256));
    }
    BlendRowMmxOpacityScalar<4>(dst + x * 4, src + x * 4, alpha + x, n - x, o);
}

// Eight pixels blended with weights in 32-bit lanes (0 to 255); a 64-bit lane is one block.
// Eight transparent or eight opaque pixels skip the arithmetic, as in the SSE2 form.
__attribute__((target("avx2"))) void BlendPixels8Avx2(uint8_t* dst, const uint8_t* src,
                                                      __m256i w32) {
    if (_mm256_testz_si256(w32, w32)) {
        return;
    }
    const __m256i full = _mm256_set1_epi32(255);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(w32, full)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
        return;
    }
    const __m256i block_zero = _mm256_cmpeq_epi64(w32, _mm256_setzero_si256());
    const __m256i block_full = _mm256_cmpeq_epi64(w32, full);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    // Each pixel's weight (byte 0 of its lane) spread over its four byte pairs.
    const __m256i spread_lo = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0,
                                               0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4);
    const __m256i spread_hi =
        _mm256_setr_epi8(8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 12, 12, 12, 12, 8, 8, 8, 8, 8, 8,
                         8, 8, 12, 12, 12, 12, 12, 12, 12, 12);
    __m256i r =
        MixPairs(d, s, SpreadPairWeights(w32, spread_lo), SpreadPairWeights(w32, spread_hi));
    r = _mm256_blendv_epi8(r, d, block_zero);
    r = _mm256_blendv_epi8(r, s, block_full);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), r);
}

__attribute__((target("avx2"))) __m256i LoadBytes8Avx2(const uint8_t* bytes) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
}

// 32 pixels copied a whole vector at a time (an inlined memcpy of this size moves 16 bytes
// at a time).
__attribute__((target("avx2"))) void Copy32PixelsAvx2(uint8_t* dst, const uint8_t* src) {
    const auto* from = reinterpret_cast<const __m256i*>(src);
    auto* to = reinterpret_cast<__m256i*>(dst);
    const __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
    const __m256i c = _mm256_loadu_si256(from + 2), d = _mm256_loadu_si256(from + 3);
    _mm256_storeu_si256(to, a);
    _mm256_storeu_si256(to + 1, b);
    _mm256_storeu_si256(to + 2, c);
    _mm256_storeu_si256(to + 3, d);
}

__attribute__((target("avx2"))) void BlendRowMmx8888Avx2(uint8_t* dst, const uint8_t* src,
                                                         const uint8_t* weights, int n) {
    // Runs of 32 transparent pixels are passed over and runs of 32 opaque ones copied whole.
    const __m256i full = _mm256_set1_epi8(-1);
    int x = 0;
    while (x + 32 <= n) {
        const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x));
        if (_mm256_testz_si256(run, run)) {
            x += 32;
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(run, full)) == -1) {
            Copy32PixelsAvx2(dst + x * 4, src + x * 4);
            x += 32;
            continue;
        }
        // With no pixel pair (one block) wholly transparent or wholly opaque, no block of the
        // run takes a shortcut: each group of eight is mixed as it is.
        const __m256i special = _mm256_or_si256(_mm256_cmpeq_epi16(run, _mm256_setzero_si256()),
                                                _mm256_cmpeq_epi16(run, full));
        if (_mm256_testz_si256(special, special)) {
            for (const int end = x + 32; x < end; x += 8) {
                uint64_t eight;
                std::memcpy(&eight, weights + x, 8);
                __m256i* at = reinterpret_cast<__m256i*>(dst + x * 4);
                _mm256_storeu_si256(
                    at,
                    MixPixelsByBytes(
                        _mm256_loadu_si256(at),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4)), eight));
            }
            continue;
        }
        for (const int end = x + 32; x < end; x += 8) {
            BlendPixels8Avx2(dst + x * 4, src + x * 4, LoadBytes8Avx2(weights + x));
        }
    }
    for (; x + 8 <= n; x += 8) {
        BlendPixels8Avx2(dst + x * 4, src + x * 4, LoadBytes8Avx2(weights + x));
    }
    BlendRowMmx8888Sse2(dst + x * 4, src + x * 4, weights + x, n - x);
}

__attribute__((target("avx2"))) void BlendRowMmxOpacity8888Avx2(uint8_t* dst, const uint8_t* src,
                                                                const uint8_t* alpha, int n,
                                                                int o) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i o32 = _mm256_set1_epi32(o);
    const __m256i cap = _mm256_set1_epi32(255);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i a = LoadBytes8Avx2(alpha + x);
        a = _mm256_sub_epi32(a, _mm256_cmpgt_epi32(a, zero));
        const __m256i w = _mm256_min_epu32(_mm256_srli_epi32(_mm256_mullo_epi32(a, o32), 8), cap);
        BlendPixels8Avx2(dst + x * 4, src + x * 4, w);
    }
    BlendRowMmxOpacity8888Sse2(dst + x * 4, src + x * 4, alpha + x, n - x, o);
}

}  // namespace

KeyCopyRowFn SelectKeyCopyRow8888() {
    return SelectForLevel<KeyCopyRowFn>(KeyCopyRowScalar<Format8888>, KeyCopyRow8888Sse2,
                                        KeyCopyRow8888Avx2);
}

BlendRowFn SelectBlendRowMmx8888() {
    return SelectForLevel<BlendRowFn>(BlendRowMmxScalar<4>, BlendRowMmx8888Sse2,
                                      BlendRowMmx8888Avx2);
}

BlendRowOpacityFn SelectBlendRowMmxOpacity8888() {
    return SelectForLevel<BlendRowOpacityFn>(
        BlendRowMmxOpacityScalar<4>, BlendRowMmxOpacity8888Sse2, BlendRowMmxOpacity8888Avx2);
}

#else
KeyCopyRowFn SelectKeyCopyRow8888() {
    return KeyCopyRowScalar<Format8888>;
}
BlendRowFn SelectBlendRowMmx8888() {
    return BlendRowMmxScalar<4>;
}
BlendRowOpacityFn SelectBlendRowMmxOpacity8888() {
    return BlendRowMmxOpacityScalar<4>;
}
#endif

}  // namespace graphics
