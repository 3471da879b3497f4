// The program: the game in a real window on the desktop.
#include "app/game_app.h"
#include "app/game_entry.h"
#include "app/process_objects.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/window_messages.h"

int main() {
    BuildProcessObjects();
    platform::SdlWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    CGameApp app;
    return RunGame(app, 0, 0, "", platform::SW_SHOWNORMAL);
}
