// On X11, another client may destroy the game's window outright. Xlib would end the process
// on the first error about the vanished window; this watch keeps those errors from ending
// it and recognises the destruction among SDL's events, so the window system can tell the
// window's procedure that its window is gone.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace platform {

// Enables the watch when SDL runs on X11; does nothing on other video drivers.
void InstallX11WindowWatch();
// True when `event` reports that the X window of `window` was destroyed.
bool IsX11WindowDestroyed(const SDL_Event& event, SDL_Window* window);

}  // namespace platform
