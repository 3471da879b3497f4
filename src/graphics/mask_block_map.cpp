/*
 * Fills a pixel map from its block map, one band of block rows at a time, with the row routine
 * selected once per call.
 */
#include "graphics/mask_block_map.h"

#include <algorithm>

namespace graphics {

bool SpreadMaskBlockMap(const CAlphaMap& blocks, CAlphaMap& map) {
    const int width = map.GetWidth(), height = map.GetHeight();
    if (!IsMaskBlockMapOf(blocks, width, height)) {
        return false;
    }
    const SpreadMaskBlockRowsFn spread = SelectSpreadMaskBlockRows();
    for (int y = 0; y < height; y += kMaskBlockWidth) {
        uint8_t* rows[kMaskBlockWidth];
        // The last band may be cut, so only the rows left are handed over.
        const int count = std::min(kMaskBlockWidth, height - y);
        for (int i = 0; i < count; ++i) {
            rows[i] = map.GetRow(y + i);
        }
        spread(rows, count, blocks.GetRow(y / kMaskBlockWidth), width);
    }
    return true;
}

}  // namespace graphics
