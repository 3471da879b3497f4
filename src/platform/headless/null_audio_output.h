// The sink used when no audio device opens: a thread that takes the mix at the real rate and
// drops it, so cursors advance, streams refill and voices end as they would when heard.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio_device.h"

namespace platform {

class NullAudioOutput final : public AudioOutput {
  public:
    ~NullAudioOutput() override;
    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    const char* Name() const override { return "null"; }

  private:
    void Loop(AudioMixer& mixer);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
