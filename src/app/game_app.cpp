#include "app/game_app.h"

CGameApp::CGameApp() {
    CreateArchives();
}

CGameApp::~CGameApp() {
    DeleteArchives();
}
