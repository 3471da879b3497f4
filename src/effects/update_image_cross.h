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
    // Rows first to end - 1 of the mask: from this frame's table of the 256 rule values
    // (values_), or on the MMX path from its arithmetic.
    void BuildMaskRowsFromTable(int first, int end);
    void BuildMaskRowsInLanes(uint32_t progress, int first, int end);

    uint8_t values_[256] = {};

    const CAlphaMap* rule_ = nullptr;
    CLevelClock clock_;
};
