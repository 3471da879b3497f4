#include "app/game_app.h"

CGameApp::CGameApp() {
    game_main_->SetWeatherControl(&weather_);
    game_main_->SetYesNoBox(&yes_no_);
    CreateArchives();
}

CGameApp::~CGameApp() {
    DeleteArchives();
}
