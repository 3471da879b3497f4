#include "sound/sound_manager.h"

CSoundManager::CSoundManager() {
    SetHandlerName("CSoundManager");
}

CSoundManager::~CSoundManager() = default;

int CSoundManager::Init(WindowHandle) {
    // Opening the audio device goes here.
    return 0;
}
