#include "app/game_app.h"

CGameApp::CGameApp() {
    game_main_->SetWeatherControl(&weather_);
    CreateArchives();
}

CGameApp::~CGameApp() {
    DeleteArchives();
}
