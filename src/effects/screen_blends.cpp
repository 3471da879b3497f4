/*
 * Passes each blend on to the target surface's own method, so that the transitions depend on these
 * few calls and not on its longer argument lists. Nothing is checked here: the surfaces must not
 * be null.
 */
#include "effects/screen_blends.h"

#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

namespace effects {

void CrossFadeRect(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                   const STransitionRect& rect, uint32_t level) {
    SurfaceRect drawn;
    // The rectangle's corner is given twice, once for each picture, so neither is shifted against
    // the target. The call's report in drawn is not used.
    target->CrossFade(&drawn, from, rect.x, rect.y, rect.width, rect.height, to, rect.x, rect.y,
                      static_cast<int>(level));
}

void MaskBlendScreen(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                     const CAlphaMap& mask, const CDirectDrawSurface::MapRowMaker& make_rows) {
    target->MaskBlend(from, to, &mask, make_rows);
}

void MaskBlendScreenBlocks(CDirectDrawSurface* target, CDirectDrawSurface* from,
                           CDirectDrawSurface* to, CAlphaMap& blocks,
                           const CDirectDrawSurface::BlockRowMaker& make_blocks) {
    target->MaskBlendBlocks(from, to, &blocks, make_blocks);
}

void FillNoise(CDirectDrawSurface* surface, const STransitionRect& rect) {
    surface->Noise(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace effects
