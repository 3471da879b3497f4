// Draws a known pattern into the back buffer, lets the screen present it and keeps the window
// up until it is closed, so that a screenshot of the display can be compared with it.
// Usage: display_pattern window|fullscreen. Prints "presented" once the pattern is on screen.
#include <cstdio>
#include <cstring>

#include "app/klv_app.h"
#include "core/engine_globals.h"
#include "core/engine_time.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/window_messages.h"

namespace {

class CPatternApp final : public CKLVApp {
  public:
    explicit CPatternApp(bool fullscreen) : fullscreen_(fullscreen) {}

    int MainLoop() override {
        CDraw& draw = GetDraw();
        if (fullscreen_) {
            draw.SetFullscreen(1);
        }
        CDirectDrawSurface& back = *draw.GetBackBuffer();
        back.FillRect(0, 0, 512, 768, 255, 0, 0);
        back.FillRect(512, 0, 512, 768, 0, 0, 255);
        back.FillRect(0, 0, 100, 100, 255, 255, 255);
        back.FillRect(412, 284, 200, 200, 0, 255, 0);
        CTaskList& tasks = GetTaskList();
        tasks.Add(&draw, CDraw::kFlipPriority);
        int frames = 0;
        while (PumpMessages() != 0) {
            tasks.BeginFrame();
            tasks.RunPass(0);
            tasks.RunPass(1);
            tasks.EndFrame();
            if (++frames == 15) {
                std::printf("presented\n");
                std::fflush(stdout);
            }
            Sleep(1);
        }
        return 0;
    }

  private:
    bool fullscreen_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool fullscreen = argc > 1 && std::strcmp(argv[1], "fullscreen") == 0;
    platform::SdlWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    CPatternApp app(fullscreen);
    InitGlobals(0, 0, "", platform::SW_SHOWNORMAL, 103, 1, 2);
    app.Run(1024, 768, 0x800, 0, 0);
    return 0;
}
