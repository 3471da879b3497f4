// The application's answers to the movie player.
#include "app/game_app.h"

#include <cstring>

#include "platform/audio_device.h"
#include "platform/mixer_movie_sink.h"

namespace {
constexpr char kCaptureOutput[] = "capture";
}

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
    // The movie's sound plays on a voice of the process mixer and is its clock whenever an
    // output takes the mix in real time. A test's capture output is rendered by hand on the
    // manual clock, so there movies keep time by the process clock, silent.
    if (!platform::IsAudioDeviceOpen() ||
        std::strcmp(platform::AudioDeviceName(), kCaptureOutput) == 0) {
        return nullptr;
    }
    if (!movie_audio_) {
        movie_audio_ = std::make_unique<platform::MixerMovieSink>(platform::ProcessAudioMixer());
    }
    return movie_audio_.get();
}
