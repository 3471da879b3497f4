// A threshold wipe through a grey mask: a pixel turns from the first picture to the second
// once the level passes its mask value, over a soft edge 8 values wide. Reversed, the new
// picture takes the place of the first and high mask values change first.
#pragma once

#include <cstdint>

#include "effects/transition_task.h"

class CUpdateMaskCross : public CTransitionTask {
  public:
    CUpdateMaskCross(int width, int height);

    // The mask is borrowed and must be the screen's size. False when a surface is missing
    // or the mask does not fit.
    bool Start(uint32_t duration, const CAlphaMap* mask, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture, int reverse,
               CGameTask* owner, Callback callback);
    int OnDraw();

  protected:
    void FinishRun() override;

  private:
    // One frame of the wipe at threshold t.
    void Draw(uint32_t threshold);

    const CAlphaMap* mask_ = nullptr;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;
    uint32_t duration_ = 1;
    uint32_t start_ = 0;
    int reverse_ = 0;
};
