// An installed game started up the way the program starts it but without a window or a clock
// of its own, stepped a frame at a time on a manual clock: the sample game of the fuzz targets,
// their seeds and the benchmarks that need the game's own files.
#pragma once

#include <cstdlib>

#include "app/game_app.h"
#include "core/archive_slots.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"

class SampleGame {
  public:
    explicit SampleGame(const char* install_file) {
        setenv("SORVELT_INSTALL_FILE", install_file, 1);
        started_ = app_.ReadInstallInfo(1) == 1;
        app_.GetErrorLog().Open(1, nullptr, "/dev/null");
        app_.OpenArchives();
        app_.SetArchiveMode(1);
        SetApp(&app_);
        started_ =
            started_ && app_.GetReadMarks().Build(*app_.GetArchive(core::kScriptArchive)) == 1;
        app_.LoadKeyTable();
        app_.GetGameMain().LoadSettings();
    }

    // Whether the install file named a game whose scripts could be read.
    bool Started() const { return started_; }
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

    // Starts a new game and plays on, without clicks, until the first page waits for one;
    // false when none does within `frame_limit` frames.
    bool PlayToTheFirstPage(int frame_limit = 2000) {
        CGameMain& game = app_.GetGameMain();
        game.Start(nullptr, nullptr);
        for (int frame = 0; frame < frame_limit && game.GetKeyWait() == 0; ++frame) {
            Frame();
        }
        return game.GetKeyWait() == 1;
    }

  private:
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    platform::ManualClock clock_{1000};
    platform::ScopedClock use_clock_{clock_};
    CGameApp app_;
    bool started_ = false;
};
