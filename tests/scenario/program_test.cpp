// The whole program on a small installed game: the entry point's steps with a headless window
// and the manual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "app/game_entry.h"
#include "installed_game.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

namespace {

// A task just before the presenting task: hands every frame to the test.
class FrameProbe final : public CTask {
  public:
    explicit FrameProbe(std::function<void(int)> on_frame) : on_frame_(std::move(on_frame)) {
        SetHandler(0, &FrameProbe::Update);
    }
    int frames = 0;

  private:
    int Update() {
        on_frame_(++frames);
        return 0;
    }
    std::function<void(int)> on_frame_;
};

TEST(ProgramTest, AScriptThatNeverWaitsStillLetsTheWindowClose) {
    testing_support::TempFolder folder;
    const std::string root = folder.Path();
    testing_support::ScopedEnv use_install{"SORVELT_INSTALL_FILE", (root + "install.ini").c_str()};
    testing_support::ScopedEnv use_locks{"XDG_RUNTIME_DIR", root.c_str()};
    platform::HeadlessWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    platform::ManualClock clock(1000);
    platform::ScopedClock use_clock(clock);
    testing_support::GameFiles files;
    files[core::kScriptArchive]["main.txt"] = "[loop]<Jump loop>never";
    testing_support::WriteInstalledGame(root, files, root + "install.ini");

    CGameApp app;
    FrameProbe probe([&](int frame) {
        clock.Advance(33);
        if (frame == 3) {
            windows.Input(
                {app.GetWindow().GetHandle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0});
        }
        if (frame == 20) {
            ADD_FAILURE() << "the close request was not served";
            app.GetWindow().GetHandle()->Destroy();
        }
    });
    app.GetTaskList().Add(&probe, CDraw::kFlipPriority - 1);
    EXPECT_EQ(RunGame(app, 0, 0, "", platform::SW_SHOWNORMAL), 0);
    EXPECT_LE(probe.frames, 5);
    std::ifstream in(root + "GameErrorLog.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One line for the looping script, however many frames it looped.
    const size_t first = log.find("[main.txt]");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("[main.txt]", first + 1), std::string::npos);
}

}  // namespace
