// A small installed game in a temporary folder and the game main object playing it, one frame
// at a time on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/button_table_text.h"
#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "core/engine_globals.h"
#include "core/mouse.h"
#include "graphics/effect_tables.h"
#include "installed_game.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/script_parser.h"
#include "script/variable_manager.h"

namespace testing_support {

class GameScenario : public testing::Test {
  protected:
    static constexpr uint32_t kFrameMs = 33;
    // The start's 1000 ms fade reaches its last level after 765 ms.
    static constexpr int kFadeFrameLimit = 30;

    GameScenario() {
        // The process-wide mouse keeps the last test's pointer: every test starts at 0, 0,
        // where the program's pointer is before the first move.
        GetGlobalMouse().OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0);
        files_[core::kDataArchive]["variable.csv"] =
            "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\n";
        files_[core::kLibraryArchive]["system1.lib"] = OneButtonLib();
    }
    ~GameScenario() override { SetApp(nullptr); }

    void AddFile(int slot, const std::string& name, const std::string& bytes) {
        files_[slot][name] = bytes;
    }
    void AddScript(const std::string& name, const std::string& text) {
        AddFile(core::kScriptArchive, name, text);
    }

    // Writes the archives and the install file, then starts up the way the program does.
    void Install() {
        WriteInstalledGame(folder_.Path(), files_, install_file_);
        StartUp();
    }

    // Reads the installation the install file names and starts up the way the program does.
    void StartUp() {
        ASSERT_EQ(app_.ReadInstallInfo(1), 1);
        app_.GetErrorLog().Open(1, nullptr, (folder_.Path() + "GameErrorLog.txt").c_str());
        app_.OpenArchives();
        app_.SetArchiveMode(1);
        SetApp(&app_);
        app_.GetReadMarks().Build(*app_.GetArchive(core::kScriptArchive));
        app_.GetReadMarks().Load("kidoku.dat");
        app_.LoadKeyTable();
        game_->LoadSettings();
    }

    // Installs and starts a new game from "main.txt" whose script shows the system buttons,
    // so that skip and auto may be switched on.
    void StartGame(const std::string& main_script) {
        AddScript("main.txt", main_script);
        Install();
        StartNewGame();
    }

    // Installs "main.txt" as `main_script`, gives the screen a 1024 x 768 back buffer in
    // 8888 as the program's start-up does, and starts a new game.
    void StartGameOnScreen(const std::string& main_script) {
        AddScript("main.txt", main_script);
        Install();
        ASSERT_EQ(app_.GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                         kSurfaceFormat8888),
                  0);
        StartNewGame();
    }

    // The effect tables of the screen, which the program builds as its window comes up; the
    // wipes read them.
    static void BuildEffectTablesOnce() {
        if (GetEffectTables().ring_value.size() != 1024u * 768u) {
            GetEffectTables().Build(1024, 768);
        }
    }

    // A new game from "main.txt", played on until the start's fade has handed control back,
    // so the next frame steps the script.
    void StartNewGame() {
        game_->Start(nullptr, nullptr);
        // The game stays linked, marked for the sweep, until the first pass takes it out.
        const auto waiting = [this] { return !game_->IsRunning() || game_->GetKill(); };
        for (int frames = 0; frames < kFadeFrameLimit && waiting(); ++frames) {
            Frame();
        }
        ASSERT_FALSE(waiting()) << "the start's fade never handed control back";
    }

    // One turn of the main loop, a frame's time after the last one: both passes over the
    // task list.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(kFrameMs);
            CTaskList& tasks = app_.GetTaskList();
            tasks.BeginFrame();
            tasks.RunPass(0);
            tasks.RunPass(1);
            tasks.EndFrame();
        }
    }

    // The left button as the click action delivers it: pressed, then released.
    void Click() {
        game_->OnMessage(nullptr, platform::WM_LBUTTONDOWN, 0, 0);
        game_->OnClick(0);
    }

    // A mouse move to (x, y) as the window delivers it: to the mouse object and the game.
    void MoveMouse(int x, int y) {
        const intptr_t at = (x & 0xFFFF) | (static_cast<intptr_t>(y & 0xFFFF) << 16);
        GetGlobalMouse().OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, at);
        game_->OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, at);
    }

    std::string Log() const {
        std::ifstream in(folder_.Path() + "GameErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Where the script reads next, as the text that follows.
    std::string Upcoming(int length = 8) const {
        const SScriptState& script = game_->GetScriptState();
        const int at = game_->GetReadPosition();
        return at >= script.size ? std::string()
                                 : std::string(reinterpret_cast<const char*>(script.text) + at,
                                               std::min(length, script.size - at));
    }

    // The read position just after the first place where the current script holds `text`;
    // -1 when it holds none.
    int PositionAfter(const std::string& text) const {
        const SScriptState& script = game_->GetScriptState();
        const std::string whole(reinterpret_cast<const char*>(script.text), script.size);
        const size_t at = whole.find(text);
        return at == std::string::npos ? -1 : static_cast<int>(at + text.size());
    }

    TempFolder folder_;
    std::string install_file_ = folder_.Path() + "install.ini";
    ScopedEnv use_install_file_{"SORVELT_INSTALL_FILE", install_file_.c_str()};
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    platform::ManualClock clock_{1000};
    platform::ScopedClock use_clock_{clock_};
    GameFiles files_;
    CGameApp app_;
    CGameMain* const game_ = &app_.GetGameMain();
    CKidokuManager& read_marks_ = app_.GetReadMarks();
};

}  // namespace testing_support
