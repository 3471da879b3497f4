// The SDL audio device at 44100 Hz, 16-bit stereo, whose callback mixes. SDL's audio
// subsystem stays initialised once opened, whether or not a device opened in it.
#pragma once

#include <cstdint>

#include "platform/audio_device.h"

namespace platform {

class SdlAudioOutput final : public AudioOutput {
  public:
    ~SdlAudioOutput() override;
    // False when SDL has no audio driver or the device does not open in that format.
    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    const char* Name() const override { return "sdl"; }

  private:
    static void Callback(void* user, uint8_t* stream, int length);

    uint32_t device_ = 0;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace platform
