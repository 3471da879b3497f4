// The 8888 mask blend row, MMX path, through a mask that holds one value for each block of
// kMaskBlockWidth pixels: the bytes of MaskBlendRowMmxScalar<4> over the mask row in which
// every block's value stands for each of its pixels, without reading that row.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/blend_tables.h"

namespace graphics {

constexpr int kMaskBlockWidth = 4;

// out := a toward b by blocks[x / kMaskBlockWidth] at pixel x: every whole 8-byte group MMX,
// a last odd pixel by the plain formula.
inline void BlockMaskBlendRowMmxScalar(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                       const uint8_t* blocks, int n) {
    constexpr int kBlockBytes = kMaskBlockWidth * 4;
    const int bytes = n * 4;
    const int whole = bytes / 8 * 8;
    for (int i = 0; i < whole; ++i) {
        out[i] = MmxBlend(a[i], b[i], blocks[i / kBlockBytes]);
    }
    for (int i = whole; i < bytes; ++i) {
        out[i] = TableBlend(a[i], b[i], blocks[i / kBlockBytes]);
    }
}

// mask[x] := blocks[x / kMaskBlockWidth] for the n pixels of a mask row, a whole block in one
// store.
inline void SpreadMaskBlocks(uint8_t* mask, const uint8_t* blocks, int n) {
    static_assert(kMaskBlockWidth == 4);
    int x = 0;
    for (; x + kMaskBlockWidth <= n; x += kMaskBlockWidth) {
        const uint32_t four = blocks[x / kMaskBlockWidth] * 0x01010101u;
        std::memcpy(mask + x, &four, kMaskBlockWidth);
    }
    for (; x < n; ++x) {
        mask[x] = blocks[x / kMaskBlockWidth];
    }
}

// SpreadMaskBlocks into each of `count` rows.
inline void SpreadMaskBlockRowsScalar(uint8_t* const* rows, int count, const uint8_t* blocks,
                                      int n) {
    for (int i = 0; i < count; ++i) {
        SpreadMaskBlocks(rows[i], blocks, n);
    }
}

using SpreadMaskBlockRowsFn = void (*)(uint8_t* const* rows, int count, const uint8_t* blocks,
                                       int n);
SpreadMaskBlockRowsFn SelectSpreadMaskBlockRows();

using BlockMaskBlendRowFn = void (*)(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                     const uint8_t* blocks, int n);
// The form of the widest vector unit in force.
BlockMaskBlendRowFn SelectBlockMaskBlendRowMmx8888();

}  // namespace graphics
