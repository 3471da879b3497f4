#include "effects/screen_blends.h"

#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

namespace effects {

void CrossFadeRect(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                   const STransitionRect& rect, uint32_t level) {
    // TODO(blends): mix through CDirectDrawSurface::CrossFade; until then the nearer picture.
    CDirectDrawSurface* nearer = level < 128 ? from : to;
    target->Blt(rect.x, rect.y, rect.width, rect.height, nearer, rect.x, rect.y, 0);
}

void MaskBlendScreen(CDirectDrawSurface* target, CDirectDrawSurface* from, CDirectDrawSurface* to,
                     const CAlphaMap& mask) {
    // TODO(blends): mix through CDirectDrawSurface::MaskBlend.
    (void)target;
    (void)from;
    (void)to;
    (void)mask;
}

void FillNoise(CDirectDrawSurface* surface, const STransitionRect& rect) {
    // TODO(blends): CDirectDrawSurface::Noise.
    (void)surface;
    (void)rect;
}

}  // namespace effects
