// The AVX2 form of the alpha row drawn over a copy: eight pixels (four 8-byte blocks) a step.
// Eight weights all 0 give the base, all 255 the source; otherwise every byte is mixed, and a
// block whose two weights are both 0 or both 255 is then put back to the base or the source,
// as the block rule has it. What is left after the last whole step is copied and blended.
#include "graphics/alpha_over_rows.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("avx2"))) void BlendRowOverMmx8888Avx2(uint8_t* out, const uint8_t* base,
                                                             const uint8_t* src,
                                                             const uint8_t* weights, int n) {
    const __m128i none = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    const __m256i full_block = _mm256_set1_epi32(255);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, weights + x, 8);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + x * 4));
        __m256i r = d;
        if (eight == ~uint64_t{0}) {
            r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
        } else if (eight != 0) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
            r = MixPixelsByBytes(d, s, eight);
            // A block is a pair of weights: one 16-bit lane of the eight.
            const __m128i e = _mm_cvtsi64_si128(static_cast<int64_t>(eight));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(e, none), _mm_cmpeq_epi16(e, all))) &
                0xFF) {
                const __m256i w32 = _mm256_cvtepu8_epi32(e);
                r = _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi64(w32, _mm256_setzero_si256()));
                r = _mm256_blendv_epi8(r, s, _mm256_cmpeq_epi64(w32, full_block));
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), r);
    }
    if (x < n) {
        BlendRowOverMmx8888ByCopy(out + x * 4, base + x * 4, src + x * 4, weights + x, n - x);
    }
}

}  // namespace

BlendRowOverFn SelectBlendRowOverMmx8888() {
    return SelectForLevel<BlendRowOverFn>(BlendRowOverMmx8888ByCopy, BlendRowOverMmx8888ByCopy,
                                          BlendRowOverMmx8888Avx2);
}

#else
BlendRowOverFn SelectBlendRowOverMmx8888() {
    return BlendRowOverMmx8888ByCopy;
}
#endif

}  // namespace graphics
