// A movie's sound on a queue voice of a mixer: a feeder thread pulls the movie's sound a little
// ahead of what the mixer has taken and pushes it into the voice, so the sound the mixer plays
// is the movie's clock. When the output stops taking sound (a device that went away), the
// feeder keeps pulling at the pace of the monotonic clock and drops what it pulls, so the
// movie's time never stalls.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio_mixer.h"
#include "platform/movie_stream.h"

namespace platform {

class MixerMovieSink final : public MovieAudioSink {
  public:
    explicit MixerMovieSink(AudioMixer& mixer) : mixer_(mixer) {}
    ~MixerMovieSink() override { Disconnect(); }
    MixerMovieSink(const MixerMovieSink&) = delete;
    MixerMovieSink& operator=(const MixerMovieSink&) = delete;

    void Connect(MovieAudioFeed* feed) override;
    void Disconnect() override;
    // The voice while connected (tests look at its volume and queue).
    AudioVoice* Voice() { return voice_.get(); }

  private:
    void Feed(MovieAudioFeed* feed);

    AudioMixer& mixer_;
    std::mutex mutex_;  // Connect and Disconnect
    std::unique_ptr<AudioVoice> voice_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

}  // namespace platform
