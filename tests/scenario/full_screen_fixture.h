// A game on a 1024 x 768 screen with the application's two fade surfaces, for the full-page
// screens: clicks at a point, and answers to the yes/no box by its keys.
#pragma once

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "screen_input.h"

namespace testing_support {

class FullScreenScenario : public GameScenario {
  protected:
    // The 500 ms fades reach their last level after 255 ms.
    static constexpr int kScreenFadeFrames = 10;

    FullScreenScenario() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
    }
    ~FullScreenScenario() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // Starts "main.txt" as `script` on the screen, with the fade surfaces the screens use.
    void StartOnScreen(const std::string& script) {
        StartGameOnScreen(script);
        for (CDirectDrawSurface* work : {&app_.GetWorkSurfaceA(), &app_.GetWorkSurfaceB()}) {
            ASSERT_EQ(work->Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        }
        Frame();
    }

    // The mouse moves to (x, y), a frame passes (the hover test), then a press and release
    // within the next frame.
    void ClickAt(int x, int y) {
        MoveMouseOverScreens(x, y);
        Frame();
        SendToScreens(platform::WM_LBUTTONDOWN);
        SendToScreens(platform::WM_LBUTTONUP);
        Frame();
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

  private:
    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

}  // namespace testing_support
