// A byte map of square blocks kept as one byte a block: row k of the block map holds the values
// of the blocks whose first pixel row is k * kMaskBlockWidth, one a block from the left. The
// block transitions keep a frame's mask in this form (48 KB rather than 768 KB on a 1024 x 768
// screen) and spread it over a pixel map only when someone looks at it.
#pragma once

#include "graphics/alpha_map.h"
#include "graphics/block_mask_blend_rows.h"

namespace graphics {

// Blocks across and down a map of `pixels` columns or rows (a cut last block counts).
inline int MaskBlocksFor(int pixels) {
    return (pixels + kMaskBlockWidth - 1) / kMaskBlockWidth;
}

// Whether `blocks` is the block map of a width x height pixel map.
inline bool IsMaskBlockMapOf(const CAlphaMap& blocks, int width, int height) {
    return !blocks.IsEmpty() && blocks.GetWidth() == MaskBlocksFor(width) &&
           blocks.GetHeight() == MaskBlocksFor(height);
}

// Every pixel of `map` := the value of its block; false (the map left alone) when `blocks` is
// not the map's block map.
bool SpreadMaskBlockMap(const CAlphaMap& blocks, CAlphaMap& map);

}  // namespace graphics
