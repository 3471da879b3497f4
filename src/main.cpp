// The program: starts the engine in a real window and runs its frame loop until the window
// is closed.
#include "core/engine_globals.h"
#include "core/engine_time.h"
#include "core/klv_app.h"
#include "platform/sdl_window_system.h"
#include "platform/window_messages.h"

namespace {

// The engine on its own: one message at most per turn, then a frame of the task list, whose
// presenting task paces it at 30 frames per second.
class CEngineApp final : public CKLVApp {
  public:
    int MainLoop() override {
        CTaskList& tasks = GetTaskList();
        tasks.Add(&GetDraw(), CDraw::kFlipPriority);
        while (PumpMessages() != 0) {
            tasks.BeginFrame();
            tasks.RunPass(0);
            tasks.RunPass(1);
            tasks.EndFrame();
            Sleep(1);
        }
        return 0;
    }
};

}  // namespace

int main() {
    platform::SdlWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    CEngineApp app;
    InitGlobals(0, 0, "", platform::SW_SHOWNORMAL, 103, 1, 2);
    app.Run(1024, 768, 0x800, 0, 0);
    return 0;
}
