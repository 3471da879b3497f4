// A gradient picture slides across the screen from one side as the mask, 8 pixels a step
// over three screen lengths: behind it the new picture, ahead of it the old one.
#pragma once

#include <cstdint>

#include "effects/level_clock.h"
#include "effects/mask_wipe.h"

class CUpdateImageCross_Direction : public CMaskWipe {
  public:
    enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    static constexpr int kPixelsPerStep = 8;

    CUpdateImageCross_Direction(int width, int height);

    // The gradient is borrowed and must be the screen's size. False when a surface is
    // missing, the side is not 0..3, the gradient does not fit or the mask cannot be made.
    bool Start(uint32_t duration, const CAlphaMap* gradient, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture, int side,
               CGameTask* owner, Callback callback);
    int OnDraw();

    int GetStepCount() const { return steps_; }
    // Where the gradient's first column (sides 0 and 2) or row (1 and 3) lies after n steps.
    int GradientPosition(int n) const;

  private:
    // Rows first_row to end_row - 1 of the mask with the gradient at `position`.
    void BuildMaskRows(int position, int first_row, int end_row);

    CLevelClock clock_;
    const CAlphaMap* gradient_ = nullptr;
    int steps_ = 0;
    int side_ = kLeft;
};
