// A game on a 1024 x 768 screen in 8888 with the application's two fade surfaces, for the
// full-page screens and the extra modes: whether a screen runs, waits with a limit, clicks at a
// point, the screen's pixels, and answers to the yes/no box by its keys.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "restore_display_format.h"
#include "screen_input.h"
#include "screens/full_page_screen.h"

namespace testing_support {

// The colour of a 8888 surface's pixel as 0xRRGGBB.
inline uint32_t PixelAt(CDirectDrawSurface& surface, int x, int y) {
    const uint8_t* row = surface.Lock() + static_cast<ptrdiff_t>(y) * surface.GetPitch();
    const uint8_t* p = row + x * 4;
    const uint32_t colour = p[2] << 16 | p[1] << 8 | p[0];
    surface.Unlock();
    return colour;
}

class FullScreenScenario : public GameScenario {
  protected:
    // The 500 ms fades reach their last level after 255 ms.
    static constexpr int kScreenFadeFrames = 10;

    FullScreenScenario() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
    }

    // Starts "main.txt" as `script` on the screen, with the fade surfaces the screens use.
    void StartWithFadeSurfaces(const std::string& script) {
        StartGameOnScreen(script);
        for (CDirectDrawSurface* work : {&app_.GetWorkSurfaceA(), &app_.GetWorkSurfaceB()}) {
            ASSERT_EQ(work->Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        }
    }
    // The same, then one frame.
    void StartOnScreen(const std::string& script) {
        StartWithFadeSurfaces(script);
        Frame();
    }

    bool Listed(CTask* task) { return app_.GetTaskList().Contains(task) && !task->GetKill(); }
    // Running in state 1 with its fade in over.
    bool Shown(CFullPageScreen& screen) { return Listed(&screen) && screen.GetState() == 1; }

    // A press and release within the next frame, where the mouse is.
    void ClickHere() {
        SendToScreens(platform::WM_LBUTTONDOWN);
        SendToScreens(platform::WM_LBUTTONUP);
        Frame();
    }
    // The mouse moves to (x, y), a frame passes (the hover test), then a press and release
    // within the next frame.
    void ClickAt(int x, int y) {
        MoveMouseOverScreens(x, y);
        Frame();
        ClickHere();
    }

    void RightClick() {
        SendToScreens(platform::WM_RBUTTONDOWN);
        SendToScreens(platform::WM_RBUTTONUP);
    }

    // Answers the open question by the arrow keys and Enter; the asker acts in the frame
    // after the box is gone, which this waits for too.
    void Answer(bool yes) {
        ASSERT_EQ(app_.GetYesNo().IsShown(), 1) << "no question is open";
        Frame(7);  // six frames of fading in, one at full opacity
        SendToScreens(platform::WM_KEYDOWN, yes ? platform::VK_LEFT : platform::VK_RIGHT);
        SendToScreens(platform::WM_KEYUP, platform::VK_RETURN);
        for (int i = 0; i < 20 && app_.GetYesNo().IsShown() != 0; ++i) {
            Frame();
        }
        ASSERT_EQ(app_.GetYesNo().IsShown(), 0) << "the box never closed";
        Frame();
    }

    // Frames until `done` holds; -1 when it never does within the limit.
    template <class Done>
    int FramesUntil(Done done, int limit = 60) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (done()) {
                return frames;
            }
        }
        return -1;
    }
    // Frames until `done`, at most `limit`; false when it never came.
    template <class Done>
    bool RunUntil(Done done, int limit = 60) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    uint32_t ScreenPixel(int x, int y) { return PixelAt(*app_.GetDraw().GetBackBuffer(), x, y); }

  private:
    RestoreDisplayFormat restore_format_;
};

}  // namespace testing_support
