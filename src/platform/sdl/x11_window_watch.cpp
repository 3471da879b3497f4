/*
 * Replaces Xlib's process-wide error handler with one that logs and carries on, and matches
 * DestroyNotify events to the X window behind an SDL window. On other video drivers no handler is
 * installed, no event matches, and destroying a window is just SDL_DestroyWindow.
 */
#include "platform/sdl/x11_window_watch.h"
#include "platform/dev_log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace platform {

namespace {

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The X display and window behind an SDL window; false when it has none.
bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL fills the struct only if it states the version the caller was built with, so this comes
    // before the query.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

int ReportXError(Display*, XErrorEvent* error) {
    DevLog(LogLevel::kWarning, LogChannel::kPlatform, "X error %d (request %d) on 0x%lx",
           error->error_code, error->request_code, error->resourceid);
    return 0;
}

}  // namespace

void InstallX11WindowWatch() {
    if (!OnX11()) {
        return;
    }
    XSetErrorHandler(ReportXError);
    // SDL leaves these raw system events off by default, and without them IsX11WindowDestroyed
    // would never see a DestroyNotify.
    if (SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) != SDL_ENABLE) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

bool IsX11WindowDestroyed(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11 || window == nullptr) {
        return false;
    }
    const XEvent& x_event = event.syswm.msg->msg.x11.event;
    if (x_event.type != DestroyNotify) {
        return false;
    }
    SDL_SysWMinfo info;
    return X11InfoOf(window, info) && x_event.xdestroywindow.window == info.info.x11.window;
}

void DestroySdlWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    // Read now, because the window cannot be asked for its display once it is destroyed.
    Display* display = OnX11() && X11InfoOf(window, info) ? info.info.x11.display : nullptr;
    InstallX11WindowWatch();
    SDL_DestroyWindow(window);
    if (display != nullptr) {
        XSync(display, False);
    }
}

}  // namespace platform
