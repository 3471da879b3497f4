// On X11, another client may destroy the game's window outright. Xlib would end the process
// on the first error about the vanished window; this watch keeps those errors from ending
// it and recognises the destruction among SDL's events, so the window system can tell the
// window's procedure that its window is gone.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace platform {

// Enables the watch when SDL runs on X11; does nothing on other video drivers. SDL may put
// its own error handler back while it works, so the window system calls this again before
// every batch of SDL calls that can meet a vanished window.
void InstallX11WindowWatch();
// True when `event` reports that the X window of `window` was destroyed.
bool IsX11WindowDestroyed(const SDL_Event& event, SDL_Window* window);
// SDL_DestroyWindow, then waits for the X server's answers, so errors about a window that
// vanished arrive now, under the watch, and not later when SDL has put Xlib's own
// handler (which ends the process) back.
void DestroySdlWindow(SDL_Window* window);

}  // namespace platform
