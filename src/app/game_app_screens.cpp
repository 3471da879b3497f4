// The screens the game main object reaches through the application: those it ends and the one
// it opens when play returns to the title.
#include "app/game_app.h"

namespace {

const CGameTask::Callback kBackToGame =
    static_cast<CGameTask::Callback>(&CGameMain::OnScreenReturn);

}  // namespace

void CGameApp::AbortGameScreens() {
    save_load_.Abort();
    config_.Abort();
    tarot_.Abort();
    mode_cg_.Abort();
    mode_scene_.Abort();
    mode_sound_.Abort();
    history_.Abort();
}

void CGameApp::OpenReturnScreen(int scene_mode) {
    switch (scene_mode) {
        case 1:
            mode_cg_.Open(nullptr, nullptr);
            break;
        case 2:
            mode_scene_.Open(nullptr, nullptr, 0);
            break;
        case 3:
            mode_sound_.Open(nullptr, nullptr);
            break;
        case 4:
            mode_remix_.Open(nullptr, nullptr, 0);
            break;
        default:
            title_.Open(0);
            break;
    }
}

void CGameApp::OpenSaveLoad(int mode) {
    save_load_.Open(mode, game_main_.get(), kBackToGame);
}

int CGameApp::OpenConfig() {
    return config_.Open(game_main_.get(), kBackToGame);
}
