// The application's answers to the movie player.
#include "app/game_app.h"

int CGameApp::IsYesNoOpen() const {
    return game_main_->IsYesNoOpen();
}

void CGameApp::SetSwallowMessage(uint32_t message) {
    GetWindow().SetSwallowMessage(message);
}

platform::Window* CGameApp::GetMessageBoxOwner() {
    return GetWindow().GetHandle();
}

platform::MovieAudioSink* CGameApp::GetMovieAudioSink() {
    // TODO(sound mixer): a voice of the mixer plays the movie's sound; until it exists movies
    // play silent and keep time by the clock.
    return nullptr;
}
