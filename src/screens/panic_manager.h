// The panic screen: covers the screen with a picture while its shown flag is set. Nothing in
// the game sets the flag, so the task runs empty every frame from start-up on.
#pragma once

#include "core/game_task.h"

class CDirectDrawSurface;

class CPanicManager : public CGameTask {
  public:
    static constexpr uint32_t kPriority = 0xfffffffd;

    CPanicManager();

    // Starts the task over `screen` with `picture`; both are borrowed.
    void Setup(CDirectDrawSurface* screen, CDirectDrawSurface* picture);
    int IsShown() const { return shown_; }
    int OnDraw();

  private:
    int shown_ = 0;
    CDirectDrawSurface* screen_ = nullptr;
    CDirectDrawSurface* picture_ = nullptr;
};
