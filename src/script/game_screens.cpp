// The screens the game opens over itself: each gets the game as owner and OnScreenReturn as
// callback, and the game task leaves the list until the screen returns.
#include "core/error_log.h"
#include "script/game_main.h"

namespace {

constexpr char kNoScreen[] = "[×]開く画面がありません";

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

int CGameMain::OpenScreenWhenReady(script::GameScreenId id) {
    if (screens_[IndexOf(id)] == nullptr) {
        // Waiting for a screen that can never open would hold the script for good.
        app_.GetErrorLog().Report(kNoScreen);
        return 0;
    }
    const int opened = id == script::GameScreenId::kTarot ? OpenTarot() : OpenBacklog();
    pending_screen_ = opened ? -1 : IndexOf(id);
    return 1;
}

int CGameMain::OpenPendingScreen() {
    if (pending_screen_ < 0 || pending_screen_ >= IndexOf(script::GameScreenId::kCount)) {
        pending_screen_ = -1;
        return 0;
    }
    OpenScreenWhenReady(static_cast<script::GameScreenId>(pending_screen_));
    return 1;
}
