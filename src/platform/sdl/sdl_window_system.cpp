#include "platform/sdl/sdl_window_system.h"

#include <SDL.h>

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/dev_log.h"
#include "platform/letterbox.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/x11_window_watch.h"
#include "platform/text_encoding.h"
#include "platform/window_messages.h"

namespace platform {
namespace {

// A hang-up (the terminal closed, the ssh connection dropped) ends the game as SIGTERM does,
// through the close every window gets, so the game saves what it saves at any close. SDL
// itself turns SIGTERM and SIGINT into its quit event.
volatile std::sig_atomic_t hang_up_received = 0;

void OnHangUp(int) {
    hang_up_received = 1;
}

// SDL falls back to a driver without any screen when no display answers; the game would then
// run unseen for ever. Such a driver is taken only when SDL_VIDEODRIVER names it.
bool IsUsableVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const bool screenless =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !screenless || (asked != nullptr && std::strstr(asked, driver) != nullptr);
}

void CatchHangUp() {
    struct sigaction action {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

SdlWindow::SdlWindow(SdlWindowSystem& system, SDL_Window* window, Size client)
    : Window(system), sdl_(system), window_(window), logical_(client) {
    sdl_.windows_[SDL_GetWindowID(window_)] = this;
}

SdlWindow::~SdlWindow() {
    if (IsAlive()) {
        CloseNative();
    }
}

void SdlWindow::CloseNative() {
    if (window_ == nullptr) {
        return;
    }
    if (before_close_) {
        std::exchange(before_close_, nullptr)();
    }
    sdl_.windows_.erase(SDL_GetWindowID(window_));
    DestroySdlWindow(window_);
    window_ = nullptr;
}

void SdlWindow::SetBeforeClose(std::function<void()> before_close) {
    before_close_ = std::move(before_close);
}

void SdlWindow::Show(int show_command) {
    if (window_ == nullptr) {
        return;
    }
    switch (show_command) {
        case SW_HIDE:
            SDL_HideWindow(window_);
            break;
        case SW_MINIMIZE:
            SDL_MinimizeWindow(window_);
            break;
        case SW_RESTORE:
            SDL_RestoreWindow(window_);
            break;
        default:
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
            break;
    }
}

void SdlWindow::SetClientSize(int width, int height) {
    logical_ = {width, height};
    if (window_ != nullptr) {
        SDL_SetWindowSize(window_, width, height);
    }
}

void SdlWindow::Center() {
    if (window_ != nullptr) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

Point SdlWindow::GetPosition() const {
    Point position;
    if (window_ != nullptr) {
        SDL_GetWindowPosition(window_, &position.x, &position.y);
    }
    return position;
}

void SdlWindow::SetPosition(int x, int y) {
    if (window_ != nullptr) {
        SDL_SetWindowPosition(window_, x, y);
    }
}

bool SdlWindow::IsShown() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void SdlWindow::SetTitle(std::string_view title_sjis) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, SjisToUtf8(title_sjis).c_str());
    }
}

Point SdlWindow::ToClient(int x, int y) const {
    Size pixels = logical_;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &pixels.width, &pixels.height);
    }
    return WindowToLogical({x, y}, pixels, logical_);
}

SdlWindowSystem::SdlWindowSystem() {
    // The game decides when to end; closing the last window must not turn into a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    video_ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_ready_) {
        DevLog(LogLevel::kError, LogChannel::kPlatform, "SDL video: %s", SDL_GetError());
        return;
    }
    if (!IsUsableVideoDriver()) {
        DevLog(LogLevel::kError, LogChannel::kPlatform,
               "SDL video: no display to show the game on (set DISPLAY)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_ready_ = false;
        return;
    }
    // Keys arrive as key messages only; no text input or input method.
    SDL_StopTextInput();
    InstallX11WindowWatch();
    CatchHangUp();
}

SdlWindowSystem::~SdlWindowSystem() {
    if (arrow_ != nullptr) {
        SDL_FreeCursor(arrow_);
    }
    if (video_ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<Window> SdlWindowSystem::CreateWindow(const WindowDescription& description) {
    if (!video_ready_) {
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(SjisToUtf8(description.title_sjis).c_str(), description.x, description.y,
                         description.width, description.height, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        DevLog(LogLevel::kError, LogChannel::kPlatform, "SDL window: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlWindow>(*this, window, Size{description.width, description.height});
}

int SdlWindowSystem::ShowMessageBox(Window* owner, std::string_view text_sjis,
                                    std::string_view caption_sjis, uint32_t flags) {
    const std::string text = SjisToUtf8(text_sjis);
    const std::string caption = SjisToUtf8(caption_sjis);
    DevLog(LogLevel::kError, LogChannel::kPlatform, "%s: %s", caption.c_str(), text.c_str());
    uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == MB_ICONERROR) {
        kind = SDL_MESSAGEBOX_ERROR;
    } else if ((flags & 0xF0) == MB_ICONWARNING) {
        kind = SDL_MESSAGEBOX_WARNING;
    }
    SDL_Window* parent =
        owner != nullptr ? static_cast<SDL_Window*>(owner->NativeHandle()) : nullptr;
    const bool yes_no = (flags & 0x0F) == MB_YESNO;
    const SDL_MessageBoxButtonData yes_no_buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
    const SDL_MessageBoxButtonData ok_button[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
         "OK"}};
    const SDL_MessageBoxData data{kind,         parent,         caption.c_str(),
                                  text.c_str(), yes_no ? 2 : 1, yes_no ? yes_no_buttons : ok_button,
                                  nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
        return yes_no ? IDNO : IDOK;
    }
    return answer;
}

Size SdlWindowSystem::GetScreenSize() const {
    SDL_DisplayMode mode{};
    if (!video_ready_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

void* SdlWindowSystem::LoadArrowCursor() {
    if (video_ready_ && arrow_ == nullptr) {
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    return arrow_;
}

void SdlWindowSystem::SetCursor(void* cursor) {
    if (cursor != nullptr) {
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    }
}

void SdlWindowSystem::PollEvents() {
    if (!video_ready_) {
        return;
    }
    InstallX11WindowWatch();
    if (hang_up_received != 0) {
        hang_up_received = 0;
        CloseEveryWindow();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
}

void SdlWindowSystem::CloseEveryWindow() {
    // Asked to end from outside (a signal, the session): every window is closed as if its own
    // procedure had been told to, so the game ends the way it always does.
    for (const auto& [id, window] : windows_) {
        PostMessage({window, WM_CLOSE, 0, 0});
    }
}

void SdlWindowSystem::Translate(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        CloseEveryWindow();
        return;
    }
    if (event.type == SDL_SYSWMEVENT) {
        for (const auto& [id, window] : windows_) {
            if (IsX11WindowDestroyed(event, window->window_)) {
                // Gone under us: the window is destroyed as any other, so its procedure hears
                // WM_DESTROY; SDL's requests for the dead X window only raise errors that
                // the watch reports and ignores.
                window->Destroy();
                return;
            }
        }
        return;
    }
    uint32_t window_id = 0;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            window_id = event.window.windowID;
            break;
        case SDL_MOUSEMOTION:
            window_id = event.motion.windowID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            window_id = event.button.windowID;
            break;
        case SDL_MOUSEWHEEL:
            window_id = event.wheel.windowID;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            window_id = event.key.windowID;
            break;
        default:
            return;
    }
    const auto found = windows_.find(window_id);
    if (found == windows_.end()) {
        return;
    }
    SdlWindow& window = *found->second;
    if (event.type == SDL_WINDOWEVENT) {
        TranslateWindowEvent(event, window);
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        TranslateKey(event, window);
    } else {
        TranslateMouse(event, window);
    }
}

void SdlWindowSystem::TranslateWindowEvent(const SDL_Event& event, SdlWindow& window) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // The close box: the same request the game gets from its system menu.
            PostInput({&window, WM_SYSCOMMAND, SC_CLOSE, 0});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            PostInput({&window, WM_PAINT, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            PostInput({&window, WM_ACTIVATEAPP, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            PostInput({&window, WM_ACTIVATEAPP, 0, 0});
            break;
        default:
            break;
    }
}

uintptr_t SdlWindowSystem::MouseKeyState() const {
    uintptr_t state = buttons_;
    const SDL_Keymod mods = SDL_GetModState();
    if ((mods & KMOD_SHIFT) != 0) {
        state |= MK_SHIFT;
    }
    if ((mods & KMOD_CTRL) != 0) {
        state |= MK_CONTROL;
    }
    return state;
}

void SdlWindowSystem::TranslateMouse(const SDL_Event& event, SdlWindow& window) {
    if (event.type == SDL_MOUSEMOTION) {
        const Point at = window.ToClient(event.motion.x, event.motion.y);
        PostInput({&window, WM_MOUSEMOVE, MouseKeyState(), MakeMousePosition(at.x, at.y)});
        return;
    }
    if (event.type == SDL_MOUSEWHEEL) {
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        if (notches == 0) {
            return;
        }
        // The wheel message carries the pointer in screen coordinates.
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        const uint16_t delta = static_cast<uint16_t>(notches * WHEEL_DELTA);
        PostInput({&window, WM_MOUSEWHEEL, (uintptr_t{delta} << 16) | MouseKeyState(),
                   MakeMousePosition(x, y)});
        return;
    }
    uint32_t down = 0;
    uintptr_t bit = 0;
    switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            down = WM_LBUTTONDOWN;
            bit = MK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            down = WM_RBUTTONDOWN;
            bit = MK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            down = WM_MBUTTONDOWN;
            bit = MK_MBUTTON;
            break;
        default:
            return;
    }
    // Message order per button: DOWN, UP, DBLCLK, each two apart from its button's DOWN.
    uint32_t message = down + 1;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_ |= bit;
        // The window class asks for double clicks: every second press of a quick series.
        message = event.button.clicks >= 2 && event.button.clicks % 2 == 0 ? down + 2 : down;
    } else {
        buttons_ &= ~bit;
    }
    const Point at = window.ToClient(event.button.x, event.button.y);
    PostInput({&window, message, MouseKeyState(), MakeMousePosition(at.x, at.y)});
}

void SdlWindowSystem::TranslateKey(const SDL_Event& event, SdlWindow& window) {
    const uint32_t key = VirtualKeyFromSdlKey(event.key.keysym.sym);
    if (key == 0) {
        return;
    }
    const bool pressed = event.type == SDL_KEYDOWN;
    // With Alt held (and for F10) the keys are system keys, which the game does not read.
    const bool system_key =
        (event.key.keysym.mod & KMOD_ALT) != 0 || key == VK_MENU || key == VK_F1 + 9;
    // Repeat count 1; bit 30 = key was down before; bit 31 = released.
    intptr_t flags = 1;
    if (!pressed) {
        flags |= intptr_t{3} << 30;
    } else if (event.key.repeat != 0) {
        flags |= intptr_t{1} << 30;
    }
    uint32_t message = pressed ? WM_KEYDOWN : WM_KEYUP;
    if (system_key) {
        message = pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    PostInput({&window, message, key, flags});
}

}  // namespace platform
