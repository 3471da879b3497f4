#include "effects/mask_wipe.h"

#include "effects/screen_blends.h"
#include "graphics/direct_draw_surface.h"

bool CMaskWipe::Prepare(CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                        CDirectDrawSurface* new_picture) {
    const bool fits =
        mask_.GetWidth() == GetScreenWidth() && mask_.GetHeight() == GetScreenHeight();
    if (!fits) {
        mask_.Destroy();
    }
    if (mask_.IsEmpty() && mask_.Create(GetScreenWidth(), GetScreenHeight()) != 0) {
        return Refuse("no memory for the mask");
    }
    mask_.Fill(0);
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    return true;
}

void CMaskWipe::BlendThroughMask(const CDirectDrawSurface::MapRowMaker& make_rows) {
    effects::MaskBlendScreen(target_, old_, new_, mask_, make_rows);
}

void CMaskWipe::BlendThroughBlocks(const CDirectDrawSurface::BlockRowMaker& make_blocks) {
    effects::MaskBlendScreenBlocks(target_, old_, new_, mask_, make_blocks);
}

void CMaskWipe::FinishRun() {
    CopyScreen(target_, new_);
    mask_.Destroy();
    EndRun();
}
