/*
 * Links the finished members to one another, then creates the archives, which are deleted before
 * any member is destroyed.
 */
#include "app/game_app.h"

CGameApp::CGameApp() {
    game_main_->SetWeatherControl(&weather_);
    game_main_->SetYesNoBox(&yes_no_);
    // The modes are built after title_ and take it in their constructors, so title_ can only
    // receive them here.
    title_.SetExtraModes(&mode_cg_, &mode_scene_, &mode_sound_);
    title_.SetPlayerScreens(&save_load_, &config_);
    variables_.SetViewerHooks(&viewers_);
    game_main_->SetScreen(script::GameScreenId::kBacklog, &history_);
    game_main_->SetScreen(script::GameScreenId::kTarot, &tarot_);
    CreateArchives();
}

CGameApp::~CGameApp() {
    DeleteArchives();
}
