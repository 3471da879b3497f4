// The screen: the primary surface, the back buffer every screen draws into and a saved copy
// of the picture. As the task "CDraw::Flip", last in every frame, it presents the changed
// rectangle of the back buffer and waits out the rest of the frame; it switches between a
// window and full screen and rebuilds the surfaces when the display changes under it.
#pragma once

#include <cstdint>

#include "core/frame_rate.h"
#include "core/task_list.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/display_mode.h"
#include "graphics/shown_picture.h"

class CDraw : public CTask, public CDisplayMode {
  public:
    // Priority of the presenting task: after every other task.
    static constexpr uint32_t kFlipPriority = 0xFFFFFFFE;

    CDraw();
    ~CDraw() override;

    // Builds the screen for the window: the display device, the primary, a back buffer of
    // width x height, 30 frames a second, full screen when asked. Answers 1.
    int Init(WindowHandle window, int width, int height, int fullscreen, uint32_t memory_caps,
             int no_direct_draw, int wide);
    // The pass-0 handler: presents, then waits out the frame. Answers 0.
    int Flip();
    // Copies the back buffer's changed rectangle, clipped to the screen and cut to the rows
    // whose pixels differ from the ones shown, to the display (the whole screen when the
    // display lost its picture, the window asked for a repaint or the last present failed;
    // nothing for a clean back buffer) and shows the display. The dirty rectangle is cleared
    // whatever the outcome.
    void Present();
    // Switches to full screen (1) or a window (0). Answers 0.
    int SetFullscreen(int flag);
    // Leaves full screen once and for good, for the display going away (deactivation, the
    // window's end): a desktop that fits no window does not bring full screen back.
    void LeaveFullscreen();
    // The display-related messages; every message goes on to the next handler (0).
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

    CDirectDrawSurface* GetBackBuffer() { return &back_buffer_; }
    CDirectDrawSurface* GetPrimary() { return &primary_; }
    // Frames a second of the frame clock; 0 switches pacing off.
    void SetFps(uint32_t fps) { frame_rate_.SetRate(fps); }
    CFrameRate& GetFrameRate() { return frame_rate_; }
    // 1: Flip leaves presenting to the frame-rate object's hook, which does nothing.
    void SetPresentHook(int flag) { present_hook_ = flag; }
    int GetWideMode() const { return wide_active_; }

  private:
    // leave_for_good: the switch to a window comes from losing the display (deactivation,
    // the window's end), so a desktop too small for a window does not bring full screen back.
    void Switch(int flag, bool leave_for_good);
    // The display went away under the game: keep the picture, leave full screen for good.
    void OnDeactivate();
    void OnDisplayChange(const char* message_name);

    int present_hook_ = 0;
    CFrameRate frame_rate_;
    CDirectDrawSurface primary_;
    CDirectDrawSurface back_buffer_;
    CDIB saved_picture_;
    int wide_requested_ = 0;
    int wide_active_ = 0;
    // The next present covers the whole screen (after a failed present, a lost display
    // picture, a repaint request or a mode switch).
    bool present_all_ = false;
    // What the display shows, so that rows drawn again unchanged are not uploaded again.
    graphics::ShownPicture shown_;
};
