#include "app/klv_app.h"

#include <filesystem>
#include <system_error>

#include "core/engine_globals.h"
#include "core/engine_host.h"
#include "core/engine_log.h"
#include "core/mouse.h"
#include "graphics/blend_tables.h"
#include "graphics/dib.h"
#include "graphics/effect_tables.h"
#include "graphics/present_callback.h"
#include "platform/glyph_rasterizer.h"
#include "platform/movie_stream.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

CKLVApp* running_app = nullptr;

std::string CurrentFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

CKLVApp* GetApp() {
    return running_app;
}

void SetApp(CKLVApp* app) {
    running_app = app;
    if (app == nullptr) {
        core::SetEngineHost(nullptr, nullptr);
        graphics::SetPresentCallback(nullptr);
        return;
    }
    core::SetEngineHost(&app->GetTaskList(), &app->GetWindow().GetDispatcher());
    graphics::SetPresentCallback([app] { app->GetDraw().Flip(); });
}

CKLVApp::CKLVApp() {
    SetHandlerName("CKLVApp");
    // The blend tables are filled here, beside a temporary picture that sets the MMX flag.
    CDIB picture;
    BuildBlendTables();
}

CKLVApp::~CKLVApp() {
    if (GetApp() == this) {
        SetApp(nullptr);
    }
}

int CKLVApp::OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    if (message == platform::WM_DESTROY) {
        platform::ProcessWindowSystem().PostQuitMessage(0);
    }
    return 0;
}

int CKLVApp::MainLoop() {
    platform::WindowSystem& system = platform::ProcessWindowSystem();
    platform::WindowMessage message;
    for (;;) {
        if (system.PeekMessage(message)) {
            if (message.message == platform::WM_QUIT) {
                return 0;
            }
            platform::DispatchMessage(message);
        }
    }
}

int CKLVApp::PumpMessages() {
    platform::WindowMessage message;
    if (!platform::ProcessWindowSystem().PeekMessage(message)) {
        return 1;
    }
    if (message.message == platform::WM_QUIT) {
        return 0;
    }
    platform::DispatchMessage(message);
    return 1;
}

int CKLVApp::Run(int width, int height, uint32_t memory_caps, int no_direct_draw, int wide) {
    EngineGlobals& globals = GetEngineGlobals();
    width_ = width;
    height_ = height;
    globals.work_dir = CurrentFolder();
    // The installed faces are found while the window and the renderer start, on another core.
    platform::StartFindingFonts();
    GetEngineLog().Write("CreateWindow");
    if (window_.Create() == 0) {
        platform::ShowMessageBox(nullptr, "Create Window error.", "err", platform::MB_OK);
        RefuseStart();
        return 0;
    }
    GetEngineLog().Write("CreateWindow done");
    SetApp(this);
    window_.GetDispatcher().Add(this);
    GetEngineLog().Write("CDraw Initializing");
    if (draw_.Init(window_.GetHandle(), width, height, 0, memory_caps, no_direct_draw, wide) == 0) {
        RefuseStart();
        return 0;
    }
    GetEngineLog().Write("CDraw Initalized");
    // The effect tables are computed while the window shows and the game starts, after the
    // renderer's own start-up, which they would slow down; their first reader waits for them.
    EffectTablesBuild effect_tables(width, height);
    window_.GetDispatcher().Add(draw_.GetBackBuffer());
    window_.GetDispatcher().Add(&sound_);
    window_.GetDispatcher().Add(&GetGlobalMouse());
    window_.SetClientSize(width, height);
    window_.Center();
    window_.Show(platform::SW_SHOW);
    // The audio device opens once the window shows: nothing plays before the main loop, and
    // the player sees the window without waiting for the sound driver.
    sound_.Init(window_.GetHandle());
    // The movie decoder and its media libraries load beside the first frames, after the
    // window and the audio device, whose own library loads they would hold up.
    platform::StartLoadingMovieDecoder();
    MainLoop();
    window_.Destroy();
    return 0;
}

int CKLVApp::GetScreenSize(int* width, int* height) const {
    *width = width_;
    *height = height_;
    return 0;
}

const std::string& CKLVApp::GetWorkDir() const {
    return GetEngineGlobals().work_dir;
}
const std::string& CKLVApp::GetTitle() const {
    return GetEngineGlobals().title;
}
const std::string& CKLVApp::GetClassName() const {
    return GetEngineGlobals().class_name;
}
