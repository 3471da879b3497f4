// SSE2 and AVX2 forms of the block mask blend row (the 512-bit form, in its own file, hands
// its last pixels to the AVX2 one). A vector step starts on a block (16, 8 or 4 pixels), so its
// blocks are whole; the pixels after the last whole vector take the smaller form, which keeps
// the MMX groups counted from the row's start. Blocks all 0 or all 255 give (255 * c) >> 8 of
// one side, c - 1 or 0: one saturating subtraction, reading that side only.
#include <array>
#include <cstddef>
#include <cstring>

#include "graphics/block_mask_blend_rows.h"
#include "graphics/block_mask_blend_rows_x86.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

static_assert(kMaskBlockWidth == 4, "a 128-bit half holds one block of 8888 pixels");

__attribute__((target("sse2"))) void BlockMaskBlendRowMmx8888Sse2(uint8_t* out, const uint8_t* a,
                                                                  const uint8_t* b,
                                                                  const uint8_t* blocks, int n) {
    const __m128i one = _mm_set1_epi8(1);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const uint8_t w = blocks[x / 4];
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x * 4));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x * 4));
        const __m128i r = w == 0     ? _mm_subs_epu8(pa, one)
                          : w == 255 ? _mm_subs_epu8(pb, one)
                                     : MixLanes(pa, pb, _mm_set1_epi16(w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), r);
    }
    BlockMaskBlendRowMmxScalar(out + x * 4, a + x * 4, b + x * 4, blocks + x / 4, n - x);
}

constexpr int kGroupBlocks = 16;
constexpr int kGroupPixels = kGroupBlocks * kMaskBlockWidth;
constexpr int kStepPixels = 8;

// The byte shuffles that pick, in step j of a group, block 2j for the low 128-bit half and
// block 2j + 1 for the high one out of the group's sixteen values repeated in both halves.
constexpr std::array<uint8_t, 32 * kGroupBlocks / 2> MakeGroupSpreads() {
    std::array<uint8_t, 32 * kGroupBlocks / 2> index{};
    for (size_t t = 0; t < index.size(); ++t) {
        index[t] = static_cast<uint8_t>(t / 32 * 2 + t % 32 / 16);
    }
    return index;
}

alignas(32) constexpr std::array<uint8_t, 32 * kGroupBlocks / 2> kGroupSpreads = MakeGroupSpreads();

// A group of blocks mixed step by step with no test: the mix of a block at 0 or 255 gives the
// same bytes as the shorter way.
__attribute__((target("avx2"))) void MixGroup(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                              __m128i values) {
    const __m256i both = _mm256_broadcastsi128_si256(values);
    for (int j = 0; j < kGroupBlocks / 2; ++j) {
        const __m256i spread =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(kGroupSpreads.data() + j * 32));
        const __m256i w = SpreadPairWeights(both, spread);
        const int at = j * kStepPixels * 4;
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + at));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), MixPairs(pa, pb, w, w));
    }
}

}  // namespace

// Sixteen blocks, 64 pixels, are tested at a time: the wipes' masks hold wide runs of 0 and
// 255, whose edges a branch at every step would often guess wrong. The pixels after the last
// whole group take the step form, two blocks at a time.
__attribute__((target("avx2"))) void BlockMaskBlendRowMmx8888Avx2(uint8_t* out, const uint8_t* a,
                                                                  const uint8_t* b,
                                                                  const uint8_t* blocks, int n) {
    const __m128i full = _mm_set1_epi8(-1);
    int x = 0;
    for (; x + kGroupPixels <= n; x += kGroupPixels) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + x / 4));
        if (_mm_testz_si128(values, values)) {
            DimByOne(out + x * 4, a + x * 4, kGroupPixels);
        } else if (_mm_testc_si128(values, full)) {
            DimByOne(out + x * 4, b + x * 4, kGroupPixels);
        } else {
            MixGroup(out + x * 4, a + x * 4, b + x * 4, values);
        }
    }
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    for (; x + kStepPixels <= n; x += kStepPixels) {
        uint16_t two;
        std::memcpy(&two, blocks + x / 4, 2);
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x * 4));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x * 4));
        __m256i r;
        if (two == 0) {
            r = _mm256_subs_epu8(pa, one);
        } else if (two == 0xFFFF) {
            r = _mm256_subs_epu8(pb, one);
        } else {
            const __m256i w =
                SpreadPairWeights(_mm256_set1_epi16(static_cast<int16_t>(two)), spread);
            r = MixPairs(pa, pb, w, w);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), r);
    }
    BlockMaskBlendRowMmx8888Sse2(out + x * 4, a + x * 4, b + x * 4, blocks + x / 4, n - x);
}

namespace {

// Eight blocks at a time: each value widened to a 32-bit lane and repeated over its bytes,
// then stored into every row.
__attribute__((target("avx2"))) void SpreadMaskBlockRowsAvx2(uint8_t* const* rows, int count,
                                                             const uint8_t* blocks, int n) {
    const __m256i repeat = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0,
                                            0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i v = _mm256_shuffle_epi8(
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(blocks + x / 4))),
            repeat);
        for (int i = 0; i < count; ++i) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows[i] + x), v);
        }
    }
    for (int i = 0; i < count; ++i) {
        SpreadMaskBlocks(rows[i] + x, blocks + x / 4, n - x);
    }
}

}  // namespace

SpreadMaskBlockRowsFn SelectSpreadMaskBlockRows() {
    return SelectForLevel<SpreadMaskBlockRowsFn>(
        SpreadMaskBlockRowsScalar, SpreadMaskBlockRowsScalar, SpreadMaskBlockRowsAvx2);
}

BlockMaskBlendRowFn SelectBlockMaskBlendRowMmx8888() {
    return SelectForLevel<BlockMaskBlendRowFn>(
        BlockMaskBlendRowMmxScalar, BlockMaskBlendRowMmx8888Sse2, BlockMaskBlendRowMmx8888Avx2,
        BlockMaskBlendRowMmx8888Avx512);
}

#else
SpreadMaskBlockRowsFn SelectSpreadMaskBlockRows() {
    return SpreadMaskBlockRowsScalar;
}
BlockMaskBlendRowFn SelectBlockMaskBlendRowMmx8888() {
    return BlockMaskBlendRowMmxScalar;
}
#endif

}  // namespace graphics
