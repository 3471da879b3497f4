// The screens the player and the script open over the game: the save/load screen and the
// configuration. A screen that opens takes the game task's place in the list until it hands
// control back through OnScreenReturn.
#include "script/game_main.h"
#include "script/system_buttons.h"

bool CGameMain::MaySaveOrLoad() const {
    return !IsMovieBlocking() && scene_mode_ == 0 && !layer_effects_running_ && IsRunning();
}

int CGameMain::OpenSaveLoadScreen(int mode) {
    if (!MaySaveOrLoad()) {
        return 0;
    }
    app_.OpenSaveLoad(mode);
    Finish();
    return 1;
}

int CGameMain::OpenSaveScreen() {
    return OpenSaveLoadScreen(script::GameServices::kSaveMode);
}

int CGameMain::OpenLoadScreen() {
    return OpenSaveLoadScreen(script::GameServices::kLoadMode);
}

int CGameMain::OpenConfig() {
    if (IsMovieBlocking()) {
        return 0;
    }
    // The collection has no settings of its own: the request asks to leave it instead.
    if (scene_mode_ == kCollectionSceneMode) {
        AskReturnToTitle();
        return 0;
    }
    if (!IsRunning() || layer_effects_running_) {
        return 0;
    }
    if (app_.OpenConfig() == 0) {
        return 0;
    }
    Finish();
    return 1;
}

int CGameMain::RunSaveScreen() {
    save_screen_ = 1;
    return OpenWhenSettled(&CGameMain::OpenSaveScreen);
}

int CGameMain::OpenWhenSettled(int (CGameMain::*open)()) {
    if ((this->*open)()) {
        waiting_screen_ = nullptr;
        return 1;
    }
    // Straight after an effect that was not waited for, the screen would be refused and the
    // script would run on past it: it waits for the effects to settle instead.
    waiting_screen_ = layer_effects_running_ != 0 ? open : nullptr;
    return 0;
}

int CGameMain::DrawAll(CDirectDrawSurface* target, int with_windows, int movie_mode) {
    DrawScene(target, movie_mode);
    DrawZoomLayers(target);
    if (with_windows == 1) {
        DrawWindows(target);
        system_buttons_.DrawBar(target);
    }
    return 1;
}
