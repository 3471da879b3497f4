// The screens the game opens over itself: each gets the game as owner and OnScreenReturn as
// callback, and the game task leaves the list until the screen returns.
#include "script/game_main.h"

namespace {

int IndexOf(script::GameScreenId id) {
    return static_cast<int>(id);
}

}  // namespace

void CGameMain::SetScreen(script::GameScreenId id, script::GameScreen* screen) {
    screens_[IndexOf(id)] = screen;
}

int CGameMain::OpenOverGame(script::GameScreenId id) {
    script::GameScreen* screen = screens_[IndexOf(id)];
    if (screen == nullptr ||
        screen->Open(this, static_cast<CGameTask::Callback>(&CGameMain::OnScreenReturn)) != 1) {
        return 0;
    }
    Finish();
    return 1;
}
