// The common part of the transitions that build a byte mask of the screen every frame and
// mix the old picture toward the new one through it (mask 0 old, 255 new).
#pragma once

#include "effects/transition_task.h"
#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

class CMaskWipe : public CTransitionTask {
  public:
    // The mask of the last frame, screen-sized (empty outside a run). A frame mixed through
    // blocks keeps only their values; the mask is spread from them here, when it is looked at.
    const CAlphaMap& GetMask() const;

  protected:
    CMaskWipe(const char* name, int width, int height) : CTransitionTask(name, width, height) {}

    // Stores the surfaces (checked by the caller) and makes the zero-filled mask; false
    // (logged) when the mask cannot be made.
    bool Prepare(CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                 CDirectDrawSurface* new_picture);
    // The start shared by the transitions driven by a rule picture: every surface present, the
    // rule of the screen's size, an earlier run ended and the mask made. False when any fails.
    bool PrepareRuleRun(const CAlphaMap* rule, CDirectDrawSurface* target,
                        CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture) {
        if (!HasSurfaces({target, old_picture, new_picture}) || !HasScreenPlane(rule)) {
            return false;
        }
        EndEarlierRun();
        return Prepare(target, old_picture, new_picture);
    }
    // The target := old picture, as the frames before the first step show it.
    void ShowOld() { CopyScreen(target_, old_); }
    // The target mixed through this frame's mask, which make_rows(first, end) makes a band of
    // rows at a time (bands start at multiples of CDirectDrawSurface::kMaskBlendBand).
    void BlendThroughMask(const CDirectDrawSurface::MapRowMaker& make_rows);
    // Prepare for a run mixed through blocks: the block map of the screen as well, all 0.
    bool PrepareBlocks(CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                       CDirectDrawSurface* new_picture);
    // The same through a mask of square blocks, make_blocks(y, values) giving the values of the
    // blocks whose first row is y (CDirectDrawSurface::kMaskBlendBlock apart).
    void BlendThroughBlocks(const CDirectDrawSurface::BlockRowMaker& make_blocks);
    // The new picture over the whole target, the mask freed, then the callback.
    void FinishRun() override;

    // Written only by the frames and GetMask, which brings it up to the blocks' values.
    mutable CAlphaMap mask_;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;

  private:
    // The last frame's block values, one a block (graphics/mask_block_map.h), and whether the
    // mask has yet to be spread from them.
    CAlphaMap blocks_;
    mutable bool mask_behind_blocks_ = false;
};
