// A rule picture as the mask over 512 levels: in the first half the rule fades in (bright
// rule pixels change first), in the second every pixel rises from its rule value to 255.
#pragma once

#include <cstdint>

#include "effects/level_clock.h"
#include "effects/mask_wipe.h"

class CUpdateImageCross : public CMaskWipe {
  public:
    CUpdateImageCross(int width, int height);

    // The rule is borrowed and must be the screen's size. False when a surface is missing,
    // the rule does not fit or the mask cannot be made.
    bool Start(uint32_t duration, const CAlphaMap* rule, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture, CGameTask* owner,
               Callback callback);
    int OnDraw();

    // The mask byte of rule value r at progress p (0..511), on the MMX path or the table path.
    static uint8_t MaskValue(uint8_t rule, uint32_t progress, bool mmx);

  private:
    void BuildMask(uint32_t progress);
    void BuildMaskInLanes(uint32_t progress);

    const CAlphaMap* rule_ = nullptr;
    CLevelClock clock_;
};
