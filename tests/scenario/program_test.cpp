// The whole program on a small installed game: the entry point's steps with a headless window
// and the manual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/button_table_text.h"
#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "app/game_entry.h"
#include "installed_game.h"
#include "lib/lib_scrambler.h"
#include "new_game_from_title.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"
#include "restore_display_format.h"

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

// A game installed in a temporary folder, found through its install file, with a headless
// window system and the manual clock for the program to run on.
struct InstalledProgram {
    void Install() { testing_support::WriteInstalledGame(root, files, root + "install.ini"); }

    testing_support::TempFolder folder;
    const std::string root = folder.Path();
    testing_support::ScopedEnv use_install{"SORVELT_INSTALL_FILE", (root + "install.ini").c_str()};
    testing_support::ScopedEnv use_locks{"XDG_RUNTIME_DIR", root.c_str()};
    platform::HeadlessWindowSystem windows;
    platform::ScopedWindowSystem use_windows{windows};
    platform::ManualClock clock{1000};
    platform::ScopedClock use_clock{clock};
    testing_support::GameFiles files;
    testing_support::RestoreDisplayFormat restore_display_format;
};

TEST(ProgramTest, AScriptThatNeverWaitsStillLetsTheWindowClose) {
    InstalledProgram program;
    program.files[core::kScriptArchive]["main.txt"] = "[loop]<Jump loop>never";
    program.Install();

    CGameApp app;
    int closed_at = 0;
    constexpr int kQuestionStands = 9;
    FrameProbe probe([&](int frame) {
        program.clock.Advance(33);
        testing_support::StepNewGameFromTitle(app);
        // Once the start's fade has handed control back and the script has looped.
        if (closed_at == 0 && app.GetGameMain().GetReadPosition() > 0) {
            closed_at = frame;
            program.windows.Input(
                {app.GetWindow().GetHandle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0});
        }
        // The quit question has faded in and stands: yes by the keys.
        if (closed_at != 0 && frame == closed_at + kQuestionStands) {
            for (const auto& [message, key] :
                 {std::pair{platform::WM_KEYDOWN, platform::VK_LEFT},
                  std::pair{platform::WM_KEYUP, platform::VK_RETURN}}) {
                program.windows.Input({app.GetWindow().GetHandle(), message, key, 0});
            }
        }
        if (frame == 120) {
            ADD_FAILURE() << "the close request was not served";
            app.GetWindow().GetHandle()->Destroy();
        }
    });
    app.GetTaskList().Add(&probe, CDraw::kFlipPriority - 1);
    EXPECT_EQ(RunGame(app, 0, 0, "", platform::SW_SHOWNORMAL), 0);
    EXPECT_NE(closed_at, 0);
    // Answered, the box fades out over six frames before the loop ends.
    EXPECT_LE(probe.frames, closed_at + kQuestionStands + 8);
    std::ifstream in(program.root + "GameErrorLog.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One line for the looping script, however many frames it looped.
    const size_t first = log.find("[main.txt]");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("[main.txt]", first + 1), std::string::npos);
}

// Plays "a<KW>b<KW>c<KW>d<KW>e" with the left button bound to the click action; in the
// third frame after the first page is shown, every message of `burst` arrives at once, as in one
// slow frame. Answers the page the game waits on ten frames later: 0 for "a", 1 for "b" ...
int PageAfterBurst(const std::vector<uint32_t>& burst) {
    InstalledProgram program;
    const std::string script = "a<KW>b<KW>c<KW>d<KW>e";
    program.files[core::kScriptArchive]["main.txt"] = script;
    std::string keys = "slot,action\r\nwheel,\r\nnone,\r\nleft,決定\r\n";
    tools::ScrambleLib(reinterpret_cast<uint8_t*>(keys.data()), keys.size(), core::kLibTableKey);
    program.files[core::kLibraryArchive]["system2.lib"] = keys;
    program.files[core::kLibraryArchive]["system1.lib"] = testing_support::OneButtonLib();
    program.Install();

    CGameApp app;
    int page = -1;
    int burst_at = 0;
    FrameProbe probe([&](int frame) {
        program.clock.Advance(33);
        testing_support::StepNewGameFromTitle(app);
        // A few frames after the start's fade has handed control back, with the first page
        // shown.
        if (burst_at == 0 && app.GetGameMain().GetReadPosition() > 0) {
            burst_at = frame + 3;
        }
        if (burst_at != 0 && frame == burst_at) {
            for (uint32_t message : burst) {
                program.windows.Input({app.GetWindow().GetHandle(), message, 0, 0});
            }
        }
        if (frame == 160) {
            ADD_FAILURE() << "the game never showed its first page";
            app.GetWindow().GetHandle()->Destroy();
        }
        if (burst_at != 0 && frame == burst_at + 10) {
            const int at = app.GetGameMain().GetReadPosition();
            page = static_cast<int>(script.find_last_of("abcde", at - 1)) / 5;
            app.GetWindow().GetHandle()->Destroy();
        }
    });
    app.GetTaskList().Add(&probe, CDraw::kFlipPriority - 1);
    EXPECT_EQ(RunGame(app, 0, 0, "", platform::SW_SHOWNORMAL), 0);
    return page;
}

TEST(ProgramTest, ATapWithinOneFrameTurnsOnePage) {
    using namespace platform;
    EXPECT_EQ(PageAfterBurst({}), 0);
    EXPECT_EQ(PageAfterBurst({WM_LBUTTONDOWN, WM_LBUTTONUP}), 1);
}

TEST(ProgramTest, ClicksQueuedInOneSlowFrameTurnOnePageOnly) {
    using namespace platform;
    EXPECT_EQ(PageAfterBurst({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                              WM_LBUTTONDOWN, WM_LBUTTONUP}),
              1);
}

}  // namespace
