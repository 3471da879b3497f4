// CGameApp: the frame loop, the quit question, the window/full-screen switch and the shutdown.
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "core/engine_time.h"
#include "platform/file_system.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

// Runs the game from its start checks through the frame loop to the shutdown, and switches between
// window and full screen. A close request sets quit_state_ to 1 and puts up the yes/no box while
// frames go on running. The loop takes the answer once the box is hidden; a yes, or PumpMessages
// returning 0, leads to saving the system data and then to Shutdown.
constexpr char kNoPatch[] = "不具合修正プログラムをインストールし、\n再度ゲームを起動して下さい";
constexpr char kNoDisplay[] = "DirectDrawに対応していません。";

}  // namespace

int CGameApp::MainLoop() {
    GetScreenSize(&screen_width_, &screen_height_);
    if (!platform::IsFileReadable(GetArchivePath(core::kPatchArchive))) {
        platform::ShowMessageBox(nullptr, kNoPatch, "ERROR", platform::MB_OK);
        RefuseStart();
        return 0;
    }
    Initialize();
    // Can only be tested after Initialize; a back buffer without a pixel format is taken as a
    // display that could not be set up.
    if (GetDraw().GetBackBuffer()->GetPixelFormat() == kSurfaceFormatNone) {
        platform::ShowMessageBox(GetWindow().GetHandle(), kNoDisplay, "ERROR", platform::MB_OK);
        platform::ProcessWindowSystem().PostQuitMessage(0);
        RefuseStart();
        return 0;
    }
    game_main_->LoadSettings();
    title_.Open(0);
    panic_.Setup(GetDraw().GetBackBuffer(), &panic_picture_);
    CTaskList& tasks = GetTaskList();
    while (PumpMessages() != 0) {
        tasks.BeginFrame();
        tasks.RunPass(0);
        tasks.RunPass(1);
        tasks.EndFrame();
        Sleep(1);
        if (quit_state_ == 1 && yes_no_.IsShown() == 0) {
            // Cleared before the answer is looked at, so a no lets the game run on and a later
            // close request can ask again.
            quit_state_ = 0;
            if (yes_no_.TakeAnswer() == script::YesNoBox::kYes) {
                break;
            }
        }
    }
    game_main_->SaveSystemData(kSystemFileName);
    game_main_->SetSceneMode(0);
    Shutdown();
    return 0;
}

void CGameApp::SetQuitState(int state) {
    quit_state_ = state;
    if (state != 1) {
        return;
    }
    const int scene_mode = game_main_->GetSceneMode();
    const int type = scene_mode == 2 || scene_mode == 3 ? 1 : 0;
    // When the box does not open, the state goes back to 0; otherwise the loop would take an
    // answer to a question that was never shown.
    if (yes_no_.Ask(type) == 0) {
        quit_state_ = 0;
    }
}

// Returns 0 while a question is already up, so a second close request does not disturb it.
int CGameApp::RequestClose() {
    if (yes_no_.IsShown() != 0) {
        return 0;
    }
    if (game_main_->IsRunning()) {
        game_main_->CancelAutoMode();
        game_main_->CancelSkip();
    }
    SetQuitState(1);
    return 1;
}

void CGameApp::SetWindowMode(int fullscreen) {
    CDraw& draw = GetDraw();
    const platform::Size desktop = platform::ProcessWindowSystem().GetScreenSize();
    const bool desktop_is_game_size = desktop.width == kGameWidth && desktop.height == kGameHeight;
    // A request for a window is not always granted: in a window on a desktop of exactly the game's
    // size, 0 still gives a target of 1. From full screen, 0 gives 0.
    const int target = fullscreen != 0 || (draw.IsFullscreen() == 0 && desktop_is_game_size);
    // Full screen would also close and detach the window's input method; the window system
    // gives the window none.
    if (target != draw.IsFullscreen()) {
        draw.SetFullscreen(target);
    }
}

void CGameApp::ToggleWindowMode() {
    if (GetDraw().IsFullscreen() == 0) {
        SetWindowMode(1);
    } else {
        GetDraw().SetFullscreen(0);
    }
}

int CGameApp::Shutdown() {
    SetWindowMode(0);
    instance_lock_.Release();
    work_surface_a_.Release();
    work_surface_b_.Release();
    game_main_->Quit();
    GetWindow().Destroy();
    platform::ProcessWindowSystem().PostQuitMessage(0);
    return 1;
}

void CGameApp::GetGameSize(int* width, int* height) const {
    *width = kGameWidth;
    *height = kGameHeight;
}
