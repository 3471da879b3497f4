// CGameApp: the start-up checks and the initialisation of the main loop.
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "core/engine_time.h"
#include "core/random.h"
#include "graphics/direct_draw_manager.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

constexpr char kGameCaption[] = "Kestrelune";
constexpr char kLauncherRuns[] =
    "起動メニューが起動されています、起動メニューを終了して再度起動して下さい。";
constexpr char kGameRuns[] = "既にゲームが起動されています。";
constexpr char kErrorLogName[] = "GameErrorLog.txt";
constexpr char kReadMarks[] = "kidoku.dat";
constexpr char kImageAliases[] = "省略.csv";

}  // namespace

int CGameApp::CheckSingleInstance() {
    const std::string folder = platform::InstanceLock::DefaultFolder();
    if (platform::InstanceLock::IsHeld(kLauncherLock, folder)) {
        platform::ShowMessageBox(nullptr, kLauncherRuns, kGameCaption,
                                 platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    // Testing and taking the lock is one step, so of two games started together one runs.
    // A lock that cannot be made at all (no usable runtime folder) does not keep the game from
    // running; the reason is on stderr.
    if (instance_lock_.TryAcquire(kGameLock, folder) ==
        platform::InstanceLock::Result::kHeldElsewhere) {
        platform::ShowMessageBox(nullptr, kGameRuns, kGameCaption,
                                 platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    return 1;
}

int CGameApp::LoadKeyTable() {
    return LoadLibTable("system2.lib",
                        [this](const char* text, int size) { key_config_.Load(text, size); });
}

int CGameApp::LoadButtonTable() {
    return LoadLibTable("system1.lib", [this](const char* text, int size) {
        system_buttons_.LoadDefinition(text, size);
    });
}

int CGameApp::Initialize() {
    core::SeedRandom(GetTime());
    archive_mode_ = 1;
    error_log_.Open(1, GetWindow().GetHandle(), (install_folder_ + kErrorLogName).c_str());
    OpenArchives();
    read_marks_.Build(*GetArchive(core::kScriptArchive));
    read_marks_.Load(kReadMarks);
    text_renderer_.Init(GetWindow().GetHandle());
    LoadKeyTable();
    LoadButtonTable();
    image_aliases_.Load(kImageAliases);
    event_cgs_.Load();
    SetQuitState(0);
    GetDraw().SetFps(30);
    // The window system hands keys to the game only as key messages and never gives a window
    // an input method, so there is no input-method window to destroy.
    platform::WindowSystem& windows = platform::ProcessWindowSystem();
    cursor_ = windows.LoadArrowCursor();
    windows.SetCursor(cursor_);
    CTaskList& tasks = GetTaskList();
    tasks.Sweep();
    tasks.Add(&GetDraw(), CDraw::kFlipPriority);
    GetDraw().GetBackBuffer()->FillRect(0, 0, screen_width_, screen_height_, 0, 0, 0);
    CDirectDrawManager& display = GetDirectDrawManager();
    display.CreateSurface(&work_surface_a_, screen_width_, screen_height_, kSurfaceSystemMemory);
    display.CreateSurface(&work_surface_b_, screen_width_, screen_height_, kSurfaceSystemMemory);
    return 1;
}
