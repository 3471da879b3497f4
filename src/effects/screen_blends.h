// The screen blends the transitions mix with, in the one form they call them: the
// rectangle's cross-fade, the mix through a byte mask and the grey noise fill.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"

class CAlphaMap;

struct STransitionRect {
    int x = 0, y = 0, width = 0, height = 0;
};

namespace effects {

// The rectangle of `target` from `from` (level 0) toward `to` (level 255), both read at the
// target's own coordinates.
void CrossFadeRect(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                   const STransitionRect& rect, uint32_t level);
// The whole of `target` mixed from `from` (mask 0) toward `to` (mask 255), the mask made a
// band of rows at a time by make_rows(first, end) just before the band is mixed.
void MaskBlendScreen(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                     const CAlphaMap& mask, const CDirectDrawSurface::MapRowMaker& make_rows);
// The same through a mask of CDirectDrawSurface::kMaskBlendBlock square blocks, whose values
// make_blocks(y, values) gives a row of blocks at a time into `blocks`, the screen's block map
// (graphics/mask_block_map.h).
void MaskBlendScreenBlocks(CDirectDrawSurface* target, CDirectDrawSurface* from,
                           CDirectDrawSurface* to, CAlphaMap& blocks,
                           const CDirectDrawSurface::BlockRowMaker& make_blocks);
// Fresh grey noise over the rectangle of `surface`.
void FillNoise(CDirectDrawSurface* surface, const STransitionRect& rect);

}  // namespace effects
