// The old picture dissolves into grey noise, and the noise into the new picture: two halves
// of the duration, each a cross-fade with noise drawn afresh every frame.
#pragma once

#include "effects/level_clock.h"
#include "effects/screen_blends.h"
#include "effects/transition_task.h"

class CUpdateNoise : public CTransitionTask {
  public:
    CUpdateNoise(int width, int height);

    // `work` receives the noise and must hold the rectangle. False when a surface is missing
    // or the duration leaves no half to count (below 2 ms).
    bool Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
               CDirectDrawSurface* new_picture, CDirectDrawSurface* work,
               const STransitionRect* rect, CGameTask* owner, Callback callback);
    int OnDraw();
    int GetPhase() const { return phase_; }

  protected:
    // A click keeps the last frame's mix: nothing more is drawn.
    void FinishRun() override { EndRun(); }

  private:
    STransitionRect rect_;
    CLevelClock clock_;
    int phase_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;
    CDirectDrawSurface* work_ = nullptr;
};
