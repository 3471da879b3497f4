#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "platform/dev_log.h"

namespace platform {

namespace {

// SDL's audio subsystem, initialised on first use and kept to the end of the program: quitting
// it waits for the driver's device watch to wake (about 100 ms with ALSA), which a machine
// without a sound card would otherwise pay before its window shows.
bool AudioSubsystemReady() {
    static const bool ready = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            DevLog(LogLevel::kWarning, LogChannel::kPlatform,
                   "no audio driver (%s); sound is not heard", SDL_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    Stop();
}

bool SdlAudioOutput::Start(AudioMixer& mixer) {
    Stop();
    if (!AudioSubsystemReady()) {
        return false;
    }
    mixer_ = &mixer;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kMixRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = kMixChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        DevLog(LogLevel::kWarning, LogChannel::kPlatform, "the audio device does not open (%s)",
               SDL_GetError());
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_ = nullptr;
}

void SdlAudioOutput::Callback(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->mixer_->Render(reinterpret_cast<int16_t*>(stream),
                         static_cast<uint32_t>(length) / (2 * kMixChannels));
}

}  // namespace platform
