// The screen: back buffer, presentation and frame pacing. For now it only paces the frame;
// presenting the back buffer comes with the display device.
#pragma once

#include <cstdint>

#include "core/frame_rate.h"
#include "core/message_handler.h"
#include "core/task_list.h"

class CDirectDrawSurface;

class CDraw : public CTask {
  public:
    // Priority of the presenting task: after every other task.
    static constexpr uint32_t kFlipPriority = 0xFFFFFFFE;

    CDraw();
    ~CDraw() override;

    // Builds the screen for the window; answers 1.
    int Init(WindowHandle window, int width, int height, int fullscreen, uint32_t memory_caps,
             int no_direct_draw, int wide);
    // The pass-0 handler: presents, then waits out the frame.
    int Flip();
    void SetFps(uint32_t fps) { frame_rate_.SetRate(fps); }
    CFrameRate& GetFrameRate() { return frame_rate_; }
    // The back buffer every screen draws into; none yet.
    CDirectDrawSurface* GetBackBuffer() { return nullptr; }

  private:
    CFrameRate frame_rate_;
};
