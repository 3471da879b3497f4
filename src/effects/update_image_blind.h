// A rule picture switches each pixel to the new picture once the level plus its rule value
// reaches 255: bright rule pixels first, and a switched pixel stays switched.
#pragma once

#include <cstdint>

#include "effects/level_clock.h"
#include "effects/mask_wipe.h"

class CUpdateImageBlind : public CMaskWipe {
  public:
    CUpdateImageBlind(int width, int height);

    // The rule is borrowed and must be the screen's size. False when a surface is missing,
    // the rule does not fit or the mask cannot be made.
    bool Start(uint32_t duration, const CAlphaMap* rule, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture, CGameTask* owner,
               Callback callback);
    int OnDraw();

  private:
    // Rows first to end - 1 of this frame's mask.
    void BuildMaskRows(uint32_t level, int first, int end);

    CLevelClock clock_;
    const CAlphaMap* rule_ = nullptr;
};
