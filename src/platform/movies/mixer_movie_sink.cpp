#include "platform/mixer_movie_sink.h"

#include <time.h>

#include <vector>

namespace platform {

namespace {

// Sound kept queued ahead of the mixer: about 93 ms, more than an output takes at once and
// little enough to keep the picture in step.
constexpr uint32_t kAheadFrames = 4096;
constexpr uint32_t kChunkFrames = 512;
constexpr uint32_t kQueueCapacityFrames = kAheadFrames * 4;
// A queue that has not moved for this long belongs to an output that stopped taking sound.
constexpr uint64_t kStallNs = 250'000'000;
constexpr long kTickNs = 5'000'000;

uint64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace

void MixerMovieSink::Connect(MovieAudioFeed* feed) {
    Disconnect();
    std::lock_guard lock(mutex_);
    voice_ =
        mixer_.CreateQueueVoice(AudioFormat{}, kQueueCapacityFrames * AudioFormat{}.BlockAlign());
    if (!voice_) {
        return;
    }
    voice_->Play(false);
    stop_ = false;
    feeder_ = std::thread([this, feed] { Feed(feed); });
}

void MixerMovieSink::Disconnect() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (feeder_.joinable()) {
        feeder_.join();
    }
    voice_.reset();
}

void MixerMovieSink::Feed(MovieAudioFeed* feed) {
    std::vector<int16_t> chunk(size_t{kChunkFrames} * MovieAudioFeed::kChannels);
    const uint32_t block = AudioFormat{}.BlockAlign();
    uint32_t last_queued = 0;
    uint64_t last_moved = MonotonicNs();
    uint64_t last_tick = last_moved;
    while (!stop_) {
        const uint64_t now = MonotonicNs();
        const uint32_t queued = voice_->QueuedBytes() / block;
        if (queued < last_queued || queued < kAheadFrames) {
            last_moved = now;
        }
        last_queued = queued;
        if (now - last_moved > kStallNs) {
            // Nothing is taken: the movie's time goes on at the clock's pace, unheard.
            uint64_t due = (now - last_tick) * MovieAudioFeed::kRate / 1'000'000'000u;
            for (; due >= kChunkFrames; due -= kChunkFrames) {
                feed->RenderAudio(chunk.data(), kChunkFrames);
            }
            last_tick = now - due * 1'000'000'000u / MovieAudioFeed::kRate;
        } else {
            last_tick = now;
            for (uint32_t q = queued; q < kAheadFrames; q += kChunkFrames) {
                feed->RenderAudio(chunk.data(), kChunkFrames);
                voice_->Push(chunk.data(), kChunkFrames * block);
            }
        }
        const timespec tick{0, kTickNs};
        nanosleep(&tick, nullptr);
    }
}

}  // namespace platform
