/*
 * Keeps the masks of a wipe from its start to its end. Prepare or PrepareBlocks makes them and
 * stores the surfaces, each frame then blends through one of the two, and FinishRun shows the new
 * picture and frees them. A blend through blocks leaves the full mask out of date, which
 * mask_behind_blocks_ records until GetMask catches up.
 */
#include "effects/mask_wipe.h"

#include "effects/screen_blends.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/mask_block_map.h"

bool CMaskWipe::Prepare(CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                        CDirectDrawSurface* new_picture) {
    const bool fits =
        mask_.GetWidth() == GetScreenWidth() && mask_.GetHeight() == GetScreenHeight();
    // A mask of the right size is kept from an earlier run; any other is destroyed, so that the
    // IsEmpty test below makes a new one.
    if (!fits) {
        mask_.Destroy();
    }
    if (mask_.IsEmpty() && mask_.Create(GetScreenWidth(), GetScreenHeight()) != 0) {
        return Refuse("no memory for the mask");
    }
    mask_.Fill(0);
    mask_behind_blocks_ = false;
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    return true;
}

bool CMaskWipe::PrepareBlocks(CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                              CDirectDrawSurface* new_picture) {
    if (!Prepare(target, old_picture, new_picture)) {
        return false;
    }
    const int across = graphics::MaskBlocksFor(GetScreenWidth());
    const int down = graphics::MaskBlocksFor(GetScreenHeight());
    if (blocks_.GetWidth() != across || blocks_.GetHeight() != down) {
        blocks_.Destroy();
    }
    if (blocks_.IsEmpty() && blocks_.Create(across, down) != 0) {
        return Refuse("no memory for the mask");
    }
    blocks_.Fill(0);
    return true;
}

const CAlphaMap& CMaskWipe::GetMask() const {
    // Spread at most once a frame, and only when somebody asks, so an unwatched wipe never pays
    // for it.
    if (mask_behind_blocks_) {
        graphics::SpreadMaskBlockMap(blocks_, mask_);
        mask_behind_blocks_ = false;
    }
    return mask_;
}

void CMaskWipe::BlendThroughMask(const CDirectDrawSurface::MapRowMaker& make_rows) {
    effects::MaskBlendScreen(target_, old_, new_, mask_, make_rows);
}

void CMaskWipe::BlendThroughBlocks(const CDirectDrawSurface::BlockRowMaker& make_blocks) {
    effects::MaskBlendScreenBlocks(target_, old_, new_, blocks_, make_blocks);
    mask_behind_blocks_ = true;
}

void CMaskWipe::FinishRun() {
    CopyScreen(target_, new_);
    mask_.Destroy();
    blocks_.Destroy();
    // Left set, the flag would make GetMask spread from the block map just destroyed.
    mask_behind_blocks_ = false;
    EndRun();
}
