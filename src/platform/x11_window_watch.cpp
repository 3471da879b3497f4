/*
 * Under SDL's x11 driver, Xlib's process-ending error handler is swapped for one that logs and
 * carries on, and raw X events are let through so that a DestroyNotify can be matched with the
 * game's window.
 */
#include "platform/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

int ReportXError(Display*, XErrorEvent* error) {
    std::fprintf(stderr, "X error %d (request %d) on 0x%lx\n", error->error_code,
                 error->request_code, error->resourceid);
    return 0;
}

}  // namespace

void InstallX11WindowWatch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    XSetErrorHandler(ReportXError);
    // SDL keeps these events off by default; IsX11WindowDestroyed depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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
    // SDL_GetWindowWMInfo reads the version from info, so it is filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    return x_event.xdestroywindow.window == info.info.x11.window;
}

}  // namespace platform
