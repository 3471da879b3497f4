// The sample game the build installs, started up the way the program starts it but without a
// window or a clock of its own: the fixture of the fuzz targets that need the game's own files.
#pragma once

#include <cstdlib>

#include "app/game_app.h"
#include "core/archive_slots.h"
#include "fuzz_check.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"

class SampleGame {
  public:
    SampleGame() {
        setenv("SORVELT_INSTALL_FILE", SORVELT_SAMPLE_INSTALL_FILE, 1);
        Check(app_.ReadInstallInfo(1) == 1);
        app_.GetErrorLog().Open(1, nullptr, "/dev/null");
        app_.OpenArchives();
        app_.SetArchiveMode(1);
        SetApp(&app_);
        Check(app_.GetReadMarks().Build(*app_.GetArchive(core::kScriptArchive)) == 1);
        app_.LoadKeyTable();
        app_.GetGameMain().LoadSettings();
    }

    CGameApp& App() { return app_; }

    // One turn of the main loop, a frame's time after the last one.
    void Frame() {
        clock_.Advance(33);
        CTaskList& tasks = app_.GetTaskList();
        tasks.BeginFrame();
        tasks.RunPass(0);
        tasks.RunPass(1);
        tasks.EndFrame();
    }

  private:
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    platform::ManualClock clock_{1000};
    platform::ScopedClock use_clock_{clock_};
    CGameApp app_;
};

// The one sample game of a fuzz run, made at its first use.
inline SampleGame& TheSampleGame() {
    static SampleGame* game = new SampleGame;
    return *game;
}
