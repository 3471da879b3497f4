// The AVX2 form of the rotating zoom's 8888 spans: eight samples addressed and drawn at once,
// the colour key's lanes keeping the bytes they held, as the scalar form skips them.
#include <cstddef>
#include <cstring>

#include "graphics/rotate_spans.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// The eight pixels at byte offsets `offsets` from `pixels`, read one by one: where this was
// measured, eight loads and inserts took about a tenth less time than one vector gather.
__attribute__((target("avx2"))) __m256i LoadSamples8(const uint8_t* pixels, __m256i offsets) {
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
    const auto sample = [&](int k) {
        int32_t p;
        std::memcpy(&p, pixels + at[k], 4);
        return p;
    };
    __m128i low = _mm_cvtsi32_si128(sample(0));
    __m128i high = _mm_cvtsi32_si128(sample(4));
    low = _mm_insert_epi32(low, sample(1), 1);
    high = _mm_insert_epi32(high, sample(5), 1);
    low = _mm_insert_epi32(low, sample(2), 2);
    high = _mm_insert_epi32(high, sample(6), 2);
    low = _mm_insert_epi32(low, sample(3), 3);
    high = _mm_insert_epi32(high, sample(7), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The samples (us, vs) of eight pixels, or of the lanes set in `lanes` at a span's end, drawn
// at `at`: the colour key's lanes and the lanes not set keep the bytes they held. With `room`,
// all eight pixels at `at` lie inside the destination and are read and written back mixed,
// which costs no branch on the lanes; without it only the lanes drawn are touched.
__attribute__((target("avx2"))) void DrawSamples8(uint8_t* at, const uint8_t* pixels, __m256i pitch,
                                                  __m256i us, __m256i vs, __m256i lanes,
                                                  bool room) {
    const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, 16), pitch),
                                             _mm256_slli_epi32(_mm256_srai_epi32(us, 16), 2));
    // The lanes not set read the picture's first pixel, which is not drawn.
    const __m256i p = LoadSamples8(pixels, _mm256_and_si256(offsets, lanes));
    const __m256i is_key = _mm256_cmpeq_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0x00FFFFFF)),
                                              _mm256_set1_epi32(0x0000FF00));
    const __m256i store = _mm256_andnot_si256(is_key, lanes);
    auto* out = reinterpret_cast<__m256i*>(at);
    if (room) {
        _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), p, store));
    } else {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(at), store, p);
    }
}

// The source coordinates fit 31 bits (fewer than 2^15 columns and rows in 16.16) and the
// offsets 31 bits, so every lane's arithmetic is exact in 32 bits.
__attribute__((target("avx2"))) void RotateSpans8888Avx2(const RotateSpan* spans, int count,
                                                         const RotateSource& source) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i du32 = _mm256_set1_epi32(static_cast<int32_t>(source.du));
    const __m256i dv32 = _mm256_set1_epi32(static_cast<int32_t>(source.dv));
    const __m256i lane_du = _mm256_mullo_epi32(lane, du32),
                  lane_dv = _mm256_mullo_epi32(lane, dv32);
    const __m256i du8 = _mm256_slli_epi32(du32, 3), dv8 = _mm256_slli_epi32(dv32, 3);
    const __m256i pitch = _mm256_set1_epi32(source.pitch);
    const uint8_t* pixels = source.pixels;
    for (const RotateSpan* span = spans; span < spans + count; ++span) {
        __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span->u)), lane_du);
        __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span->v)), lane_dv);
        // A span's last group runs past its end by fewer than eight pixels; almost always
        // they still lie in the destination.
        const int groups = (span->n + 7) / 8;
        const bool room = source.out_end - span->out >= ptrdiff_t{groups} * 32;
        uint8_t* out = span->out;
        for (int left = span->n; left > 0; left -= 8, out += 32) {
            DrawSamples8(out, pixels, pitch, us, vs,
                         _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane), room);
            us = _mm256_add_epi32(us, du8);
            vs = _mm256_add_epi32(vs, dv8);
        }
    }
}

}  // namespace

RotateSpansFn SelectRotateSpans8888() {
    return SelectForLevel<RotateSpansFn>(RotateSpansScalar<Format8888>,
                                         RotateSpansScalar<Format8888>, RotateSpans8888Avx2);
}

#else
RotateSpansFn SelectRotateSpans8888() {
    return RotateSpansScalar<Format8888>;
}
#endif

}  // namespace graphics
