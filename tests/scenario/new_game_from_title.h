// The way a player starts a game from the title that the program opens on: Enter skips the
// opening and its fades, then Down picks "new game" and Enter starts it. One step a frame.
// The mouse goes to the screen's far corner first, off every row (a game without a layout
// table has all its rows at (0, 0), where the mouse starts).
#pragma once

#include "app/game_app.h"
#include "platform/window_messages.h"

namespace testing_support {

// Call once a frame until it answers true: the game runs (its start's fade may still be on).
inline bool StepNewGameFromTitle(CGameApp& app) {
    using namespace platform;
    if (app.GetGameMain().IsRunning()) {
        return true;
    }
    WindowHandle window = app.GetWindow().GetHandle();
    constexpr int kMenu = 11;
    constexpr int kNewGame = 1;
    CTitle& title = app.GetTitle();
    if (title.GetState() == kMenu && title.GetHover() != kNewGame) {
        if (title.GetHover() == 0) {
            window->Send(WM_KEYDOWN, VK_DOWN, 0);
        } else {
            window->Send(WM_MOUSEMOVE, 0, MakeMousePosition(1023, 767));
        }
        return false;
    }
    window->Send(WM_KEYDOWN, VK_RETURN, 0);
    window->Send(WM_KEYUP, VK_RETURN, 0);
    return false;
}

}  // namespace testing_support
