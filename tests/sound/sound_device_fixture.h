// The sound device on the capture output and the manual timer queue: a test plays sounds,
// renders the mix by hand and moves the refill timers on without waiting.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/headless/capture_audio_output.h"
#include "platform/timer_queue.h"
#include "sound/sound_manager.h"

namespace testing_support {

// A RIFF WAVE image of 16-bit PCM.
inline std::vector<uint8_t> MakeWave(uint16_t channels, uint32_t rate,
                                     const std::vector<int16_t>& samples) {
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * 2 * channels);
    put16(out, static_cast<uint16_t>(2 * channels));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, data);
    const size_t at = out.size();
    out.resize(at + data);
    std::memcpy(&out[at], samples.data(), data);
    return out;
}

// Stereo frames whose left sample is the frame number and right its negative.
inline std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back(static_cast<int16_t>(i % 30000 + 1));
        out.push_back(static_cast<int16_t>(-(i % 30000 + 1)));
    }
    return out;
}

class SoundDevice : public testing::Test {
  protected:
    SoundDevice() { manager_.Init(nullptr); }

    // Renders the mix for `ms` and runs the refill timers due meanwhile, in steps of 10 ms.
    std::vector<int16_t> Play(uint32_t ms) {
        std::vector<int16_t> heard;
        for (uint32_t done = 0; done < ms; done += 10) {
            const std::vector<int16_t> block = capture_.RenderMs(10);
            heard.insert(heard.end(), block.begin(), block.end());
            queue_.Advance(10);
        }
        return heard;
    }

    platform::CaptureAudioOutput capture_;
    platform::ScopedAudioOutput use_capture_{capture_};
    platform::ManualTimerQueue queue_;
    platform::ScopedTimerQueue use_queue_{queue_};
    CSoundManager manager_;
};

}  // namespace testing_support
