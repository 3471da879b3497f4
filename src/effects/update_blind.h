// Blinds of 16-pixel vertical bands opening one after another from left to right: each band
// grows by one column a step over 16 steps while the front moves on one band a step.
#pragma once

#include <cstdint>

#include "effects/level_clock.h"
#include "effects/transition_task.h"

class CUpdateBlind : public CTransitionTask {
  public:
    static constexpr int kBand = 16;

    CUpdateBlind(int width, int height);

    // Every caller passes orientation 0 and soft 0: vertical bands with a hard edge. `work`
    // is a screen-sized surface that keeps the bands drawn so far. False when a surface is
    // missing.
    bool Start(uint32_t duration, int orientation, int soft, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
               CDirectDrawSurface* work, CGameTask* owner, Callback callback);
    int OnDraw();

    int GetStepCount() const { return steps_; }
    int GetStepsDone() const { return steps_done_; }

  protected:
    void FinishRun() override;

  private:
    // Step s into the work surface: band s - j gets its first j + 1 columns of the new picture.
    void DrawStep(int step);

    CLevelClock clock_;
    int steps_ = 0;
    int steps_done_ = 0;
    int orientation_ = 0;
    int soft_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;
    CDirectDrawSurface* work_ = nullptr;
};
