// The program's start-up and shutdown, run the way the entry point runs them, on a small
// installed game with a headless window and the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../support/button_table_text.h"
#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "app/game_entry.h"
#include "core/lib_table.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/surface_registry.h"
#include "installed_game.h"
#include "lib/lib_scrambler.h"
#include "new_game_from_title.h"
#include "platform/clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"
#include "platform/instance_lock.h"
#include "platform/window_messages.h"
#include "restore_display_format.h"

namespace {

using platform::InstanceLock;
using testing_support::ScopedEnv;

// A task that runs just before the presenting task in every frame and hands each frame to the
// test.
class FrameProbe final : public CTask {
  public:
    static constexpr uint32_t kPriority = CDraw::kFlipPriority - 1;

    FrameProbe() { SetHandler(0, &FrameProbe::Update); }
    std::function<void(int frame)> on_frame;
    int frames = 0;

  private:
    int Update() {
        ++frames;
        if (on_frame) {
            on_frame(frames);
        }
        return 0;
    }
};

constexpr char kScript[] = "<SystemIcon ON>one<KW>two<KW>three<KW>";

class GameStartupTest : public testing::Test {
  protected:
    GameStartupTest() {
        files_[core::kScriptArchive]["main.txt"] = kScript;
        files_[core::kDataArchive]["variable.csv"] =
            "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\n";
        std::string keys = "slot,action\r\nwheel,\x8C\x88\x92\xE8\r\n";  // slot 0 "決定"
        tools::ScrambleLib(reinterpret_cast<uint8_t*>(keys.data()), keys.size(),
                           core::kLibTableKey);
        files_[core::kLibraryArchive]["system2.lib"] = keys;
        files_[core::kLibraryArchive]["system1.lib"] = testing_support::OneButtonLib();
    }

    void Install() { testing_support::WriteInstalledGame(root_, files_, install_file_); }

    // Builds the application, puts the probe into its task list and runs the entry point's
    // steps on it; a frame that runs too long ends the loop with a failure.
    void Run(const std::function<void(CGameApp&, int)>& each_frame = nullptr) {
        {
            CGameApp app;
            RunOn(app, each_frame);
            game_lock_held_after_run_ = InstanceLock::IsHeld(CGameApp::kGameLock, root_);
            game_ended_after_run_ = app.GetGameMain().GetKill() != 0;
            fullscreen_after_run_ = app.GetDraw().IsFullscreen();
        }
        game_lock_held_at_end_ = InstanceLock::IsHeld(CGameApp::kGameLock, root_);
    }

    void RunOn(CGameApp& app, const std::function<void(CGameApp&, int)>& each_frame) {
        probe_.on_frame = [&](int frame) {
            // The quit question is answered yes at once, without a box, unless a test asks it.
            if (frame == 1 && !confirm_quit_) {
                app.GetGameMain().GetSettings()[SGameSettings::kConfirm] = 0;
            }
            if (each_frame) {
                each_frame(app, frame);
            }
            if (frame == 120) {
                ADD_FAILURE() << "the loop did not end";
                app.GetWindow().GetHandle()->Destroy();
            }
        };
        app.GetTaskList().Add(&probe_, FrameProbe::kPriority);
        EXPECT_EQ(RunGame(app, 0, 0, "", platform::SW_SHOWNORMAL), expected_exit_status_);
    }

    std::string ErrorLog() const {
        std::ifstream in(root_ + "GameErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testing_support::TempFolder folder_;
    const std::string root_ = folder_.Path();
    const std::string install_file_ = root_ + "install.ini";
    ScopedEnv use_install_file_{"SORVELT_INSTALL_FILE", install_file_.c_str()};
    // The instance locks of this test only.
    ScopedEnv use_lock_folder_{"XDG_RUNTIME_DIR", root_.c_str()};
    platform::HeadlessWindowSystem windows_{{1920, 1080}};
    platform::ScopedWindowSystem use_windows_{windows_};
    platform::ManualClock clock_{1000};
    platform::ScopedClock use_clock_{clock_};
    testing_support::RestoreDisplayFormat restore_display_format_;
    testing_support::GameFiles files_;
    FrameProbe probe_;
    // Whether the game's lock was held when the entry point had returned, and when the
    // application had been destroyed.
    bool game_lock_held_after_run_ = true;
    bool game_lock_held_at_end_ = true;
    bool game_ended_after_run_ = false;  // the game main object was ended
    int fullscreen_after_run_ = -1;
    int expected_exit_status_ = 0;
    bool confirm_quit_ = false;
};

TEST_F(GameStartupTest, OpensOnTheTitleStartsANewGameAndQuitsOnTheQuitQuestion) {
    confirm_quit_ = true;
    Install();
    std::filesystem::remove(root_ + "gra2.arc");  // a missing archive is logged, not fatal
    bool checked = false;
    int started = 0;  // the frame in which the game first ran
    Run([&](CGameApp& app, int frame) {
        if (started == 0) {
            if (testing_support::StepNewGameFromTitle(app)) {
                started = frame;
                EXPECT_EQ(std::string(app.GetGameMain().GetScriptState().name), "main.txt");
            }
        }
        if (frame == 1) {
            // The presenting task runs after every other task of the frame.
            EXPECT_EQ(probe_.GetNext(), &app.GetDraw());
            EXPECT_EQ(app.GetDraw().GetPriority(), CDraw::kFlipPriority);
            EXPECT_EQ(app.GetDraw().GetFrameRate().GetClock().fps, 30u);
            // The program opens on the title; no game runs until the player starts one.
            EXPECT_TRUE(app.GetTitle().IsOpen());
            EXPECT_FALSE(app.GetGameMain().IsRunning());
            EXPECT_TRUE(InstanceLock::IsHeld(CGameApp::kGameLock, root_));
            EXPECT_EQ(app.IsArchiveMode(), 1);
            EXPECT_EQ(windows_.CurrentCursor(), windows_.LoadArrowCursor());
            EXPECT_EQ(app.GetKeyConfig().GetAction(0), 1);
            // The first frame presents the whole screen black, and both work surfaces are
            // screen-sized surfaces of the display, rebuilt with it.
            SurfaceRect dirty;
            app.GetDraw().GetBackBuffer()->GetDirtyRect(&dirty);
            EXPECT_EQ(dirty.right - dirty.left, 1024);
            EXPECT_EQ(dirty.bottom - dirty.top, 768);
            for (CDirectDrawSurface* work : {&app.GetWorkSurfaceA(), &app.GetWorkSurfaceB()}) {
                EXPECT_EQ(work->GetWidth(), 1024);
                EXPECT_EQ(work->GetHeight(), 768);
                EXPECT_EQ(work->GetPixelFormat(), app.GetDraw().GetBackBuffer()->GetPixelFormat());
                EXPECT_TRUE(IsSurfaceRegistered(work));
            }
        }
        if (started == 0) {
            return;
        }
        if (frame == started + 2) {
            // The question fades in over six frames and stands in the seventh.
            EXPECT_EQ(app.RequestClose(), 1);
            EXPECT_EQ(app.GetQuitState(), 1);
            EXPECT_EQ(app.GetYesNo().IsShown(), 1);
            checked = true;
        }
        if (frame == started + 10) {
            app.GetWindow().GetHandle()->Send(platform::WM_KEYUP, platform::VK_ESCAPE, 0);
        }
        if (frame == started + 23) {
            // Answered no: the game plays on. Now yes.
            EXPECT_EQ(app.GetYesNo().IsShown(), 0);
            EXPECT_EQ(app.GetQuitState(), 0);
            EXPECT_EQ(app.RequestClose(), 1);
        }
        if (frame == started + 31) {
            app.GetWindow().GetHandle()->Send(platform::WM_KEYDOWN, platform::VK_LEFT, 0);
            app.GetWindow().GetHandle()->Send(platform::WM_KEYUP, platform::VK_RETURN, 0);
        }
    });
    ASSERT_NE(started, 0);
    EXPECT_TRUE(checked);
    // The box, drawn after the probe, takes the answer and fades out over six more frames.
    EXPECT_EQ(probe_.frames, started + 37);
    EXPECT_TRUE(game_ended_after_run_);
    // The error log was open, writing to its file only, before the archives were opened: the
    // missing archive's line is in the file, and the only box is the archive's own.
    EXPECT_NE(ErrorLog().find("[×]アーカイブデータがありませんでした [" + root_ + "gra2.arc]"),
              std::string::npos)
        << ErrorLog();
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, root_ + "gra2.arcファイルが見当たりません\n");
    EXPECT_FALSE(game_lock_held_after_run_);
}

TEST_F(GameStartupTest, ClosingDuringPlaySwitchesAutoOffAndEndsTheGameInOrder) {
    Install();
    int asked_at = 0;
    Run([&](CGameApp& app, int frame) {
        if (asked_at != 0) {
            ADD_FAILURE() << "a frame ran after the question was answered yes";
            return;
        }
        // The game plays once the start's fade has handed control back.
        if (testing_support::StepNewGameFromTitle(app) && app.GetGameMain().GetReadPosition() > 0) {
            asked_at = frame;
            ASSERT_EQ(app.GetGameMain().SetAutoMode(1), 1);
            EXPECT_EQ(app.RequestClose(), 1);
            EXPECT_EQ(app.GetGameMain().GetAutoMode(), 0);
        }
    });
    EXPECT_NE(asked_at, 0);
    EXPECT_EQ(probe_.frames, asked_at);
}

// The window switch on a desktop larger than the game and on one exactly its size, where a
// window would fill the desktop and the game therefore stays in full screen.
TEST_F(GameStartupTest, WindowModeFollowsTheRequestAndTheDesktopSize) {
    enum Step { kWindow, kFullScreen, kToggle };
    const struct {
        const char* name;
        platform::Size desktop;
        std::vector<std::pair<Step, int>> steps;  // a request and the full-screen flag after it
    } cases[] = {
        {"wide desktop", {1920, 1080}, {{kWindow, 0}, {kFullScreen, 1}, {kWindow, 0}}},
        {"wide desktop, toggled",
         {1920, 1080},
         {{kWindow, 0}, {kToggle, 1}, {kToggle, 0}, {kToggle, 1}}},
        {"desktop of the game's size", {1024, 768}, {{kWindow, 1}, {kWindow, 1}}},
    };
    Install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe_.frames = 0;
        platform::HeadlessWindowSystem windows(c.desktop);
        platform::ScopedWindowSystem use_windows(windows);
        Run([&](CGameApp& app, int frame) {
            if (frame != 1) {
                return;
            }
            for (const auto& [step, fullscreen] : c.steps) {
                step == kWindow       ? app.SetWindowMode(0)
                : step == kFullScreen ? app.SetWindowMode(1)
                                      : app.ToggleWindowMode();
                EXPECT_EQ(app.GetDraw().IsFullscreen(), fullscreen) << step;
            }
            app.RequestClose();
        });
        EXPECT_EQ(probe_.frames, 1);
        // Leaving the game leaves full screen unless the desktop is the game's size.
        EXPECT_EQ(fullscreen_after_run_, c.desktop.width == 1024 ? 1 : 0);
    }
}

// Losing the display in full screen leaves it for a window with one switch, also on a desktop
// of the game's size where leaving full screen otherwise comes straight back.
TEST_F(GameStartupTest, DeactivationInFullScreenSwitchesOnceToAWindow) {
    Install();
    for (const platform::Size desktop : {platform::Size{1024, 768}, platform::Size{1920, 1080}}) {
        SCOPED_TRACE(desktop.width);
        probe_.frames = 0;
        platform::HeadlessWindowSystem windows(desktop);
        platform::ScopedWindowSystem use_windows(windows);
        Run([&](CGameApp& app, int frame) {
            if (frame != 1) {
                return;
            }
            app.SetWindowMode(1);
            ASSERT_EQ(app.GetDraw().IsFullscreen(), 1);
            auto* display =
                static_cast<platform::HeadlessDisplay*>(GetDirectDrawManager().GetDirectDraw());
            const int switches = display->SwitchCount();
            app.GetWindow().GetHandle()->Send(platform::WM_ACTIVATEAPP, 0, 0);
            EXPECT_EQ(app.GetDraw().IsFullscreen(), 0);
            EXPECT_FALSE(display->IsFullscreen());
            EXPECT_EQ(display->SwitchCount(), switches + 1);
            EXPECT_EQ(app.GetGameMain().GetSettings()[SGameSettings::kWindowed], 1);
            app.RequestClose();
        });
        EXPECT_EQ(probe_.frames, 1);
    }
}

TEST_F(GameStartupTest, TheArrowPointerIsSetOverTheClientAreaOnly) {
    Install();
    Run([&](CGameApp& app, int frame) {
        if (frame != 1) {
            return;
        }
        void* const arrow = windows_.CurrentCursor();
        ASSERT_NE(arrow, nullptr);
        char other = 0;
        windows_.SetCursor(&other);
        platform::Window& window = *app.GetWindow().GetHandle();
        constexpr intptr_t kCaption = 2;  // the hit-test code of the title bar
        window.Send(platform::WM_SETCURSOR, 0, kCaption);
        EXPECT_EQ(windows_.CurrentCursor(), &other);
        window.Send(platform::WM_SETCURSOR, 0, platform::HTCLIENT);
        EXPECT_EQ(windows_.CurrentCursor(), arrow);
        app.RequestClose();
    });
}

// Every way the window system asks the program to end, the window's close box and the close
// request that a termination signal becomes, ends the loop and shuts the game down.
TEST_F(GameStartupTest, WindowCloseRequestsEndTheProgramTheOrderlyWay) {
    const struct {
        const char* name;
        platform::WindowMessage (*message)(WindowHandle window);
    } cases[] = {
        {"close box",
         [](WindowHandle w) {
             return platform::WindowMessage{w, platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0};
         }},
        {"close request",
         [](WindowHandle w) {
             return platform::WindowMessage{w, platform::WM_CLOSE, 0, 0};
         }},
    };
    Install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessWindowSystem windows;
        platform::ScopedWindowSystem use_windows(windows);
        probe_.frames = 0;
        Run([&](CGameApp& app, int frame) {
            if (frame == 2) {
                windows.PostMessage(c.message(app.GetWindow().GetHandle()));
            }
        });
        EXPECT_LE(probe_.frames, 4);
        EXPECT_TRUE(windows.MessageBoxes().empty());
        EXPECT_TRUE(game_ended_after_run_);
        EXPECT_FALSE(game_lock_held_after_run_);
    }
}

// Each start-up refusal shows its box and ends before a single frame with the refused-start
// status, leaving a running launcher or game as it was.
TEST_F(GameStartupTest, RefusalsShowTheirBoxAndRunNoFrame) {
    const struct {
        const char* name;
        const char* held_lock;  // held by "another program" during the run
        void (*break_install)(const std::string& root, const std::string& install_file);
        const char* text;
        const char* caption;
        uint32_t flags;
    } cases[] = {
        {"launcher runs", CGameApp::kLauncherLock, nullptr,
         "起動メニューが起動されています、起動メニューを終了して再度起動して下さい。", "Kestrelune",
         platform::MB_OK | platform::MB_ICONERROR},
        {"game runs already", CGameApp::kGameLock, nullptr, "既にゲームが起動されています。",
         "Kestrelune", platform::MB_OK | platform::MB_ICONERROR},
        {"install value missing", nullptr,
         [](const std::string&, const std::string& install_file) {
             std::ofstream(install_file, std::ios::binary | std::ios::trunc)
                 << "[Software\\Fernquill\\Sorvelt]\nINSTALL_PATH=/nowhere/\n";
         },
         "『ゲーム』がインストールされていません。", "Kestrelune",
         platform::MB_OK | platform::MB_ICONERROR},
        {"patch archive missing", nullptr,
         [](const std::string& root, const std::string&) {
             std::filesystem::remove(root + "patch.arc");
         },
         "不具合修正プログラムをインストールし、\n再度ゲームを起動して下さい", "ERROR",
         platform::MB_OK},
        {"no window", nullptr, nullptr, "Create Window error.", "err", platform::MB_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install();
        if (c.break_install != nullptr) {
            c.break_install(root_, install_file_);
        }
        platform::HeadlessWindowSystem windows;
        platform::ScopedWindowSystem use_windows(windows);
        windows.SetCreateFails(std::string(c.name) == "no window");
        expected_exit_status_ = CGameApp::kRefusedStart;
        InstanceLock other;
        if (c.held_lock != nullptr) {
            ASSERT_EQ(other.TryAcquire(c.held_lock, root_), InstanceLock::Result::kAcquired);
        }
        probe_.frames = 0;
        Run();
        EXPECT_EQ(probe_.frames, 0);
        ASSERT_EQ(windows.MessageBoxes().size(), 1u);
        EXPECT_EQ(windows.MessageBoxes()[0].text_sjis, c.text);
        EXPECT_EQ(windows.MessageBoxes()[0].caption_sjis, c.caption);
        EXPECT_EQ(windows.MessageBoxes()[0].flags, c.flags);
        // The other program keeps its lock; the refused game holds none once it has ended.
        if (c.held_lock != nullptr) {
            EXPECT_TRUE(other.IsAcquired());
            EXPECT_TRUE(InstanceLock::IsHeld(c.held_lock, root_));
        }
        if (c.held_lock != CGameApp::kGameLock) {
            EXPECT_FALSE(game_lock_held_at_end_);
        }
    }
}

}  // namespace
