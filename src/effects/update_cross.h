// The cross-fade from the old picture to the new one over a rectangle of the target (the
// whole screen unless one is given): the screens' fades and the script's "Cross".
#pragma once

#include "effects/level_clock.h"
#include "effects/screen_blends.h"
#include "effects/transition_task.h"

class CUpdateCross : public CTransitionTask {
  public:
    CUpdateCross(int width, int height);

    // `rect` null covers the whole screen. False when a surface is missing.
    bool Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
               CDirectDrawSurface* new_picture, const STransitionRect* rect, CGameTask* owner,
               Callback callback);
    int OnDraw();

  protected:
    // The new picture over the rectangle, then the callback.
    void FinishRun() override;

  private:
    STransitionRect rect_;
    CLevelClock clock_;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;
};
