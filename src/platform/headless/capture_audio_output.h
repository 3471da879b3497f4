// An output that runs only when a test asks: each Render takes the next frames of the mix and
// keeps them, so a test can play sound on the manual clock and look at what was heard.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_device.h"

namespace platform {

class CaptureAudioOutput final : public AudioOutput {
  public:
    bool Start(AudioMixer& mixer) override {
        mixer_ = &mixer;
        return true;
    }
    void Stop() override { mixer_ = nullptr; }
    const char* Name() const override { return "capture"; }

    // Mixes `frames` stereo frames (none while stopped), appends them to the capture and
    // answers them.
    std::vector<int16_t> Render(uint32_t frames);
    // Milliseconds as frames at the mixing rate.
    std::vector<int16_t> RenderMs(uint32_t ms) { return Render(ms * kMixRate / 1000); }
    const std::vector<int16_t>& Captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }

  private:
    AudioMixer* mixer_ = nullptr;
    std::vector<int16_t> captured_;
};

}  // namespace platform
