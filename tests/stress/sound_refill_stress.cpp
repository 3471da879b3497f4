// The stream refill on the real timer thread against Play, Pause, Stop, Release and the
// buffer's re-creation on this thread, with the null output mixing on a third: no data race
// (ThreadSanitizer), no deadlock, no refill after the buffer is gone, and one armed timer.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "../sound/sound_device_fixture.h"
#include "../support/scoped_env.h"
#include "platform/audio_device.h"
#include "platform/timer_queue.h"
#include "sound/sound_buffer.h"
#include "sound/sound_manager.h"

namespace {

TEST(SoundRefillStress, TimerAgainstPlayPauseStopRelease) {
    // SDL's dummy device: its own thread mixes in real time, and nothing is heard.
    testing_support::ScopedEnv quiet{"SDL_AUDIODRIVER", "dummy"};
    CSoundManager manager;
    manager.Init(nullptr);
    // A stream of WAVE PCM, so the refill converts in many small chunks and holds the
    // buffer's lock for a while.
    const std::vector<uint8_t> wave =
        testing_support::MakeWave(2, 44100, testing_support::Ramp(44100));
    uint32_t seed = 7;
    // Rounds for a few seconds of real time, so that the 500 ms refills of the timer thread
    // meet the operations here many times.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int round = 0; round < 20 || std::chrono::steady_clock::now() < until; ++round) {
        auto buffer = std::make_unique<CSoundBuffer>();
        ASSERT_EQ(manager.CreateBuffer(buffer.get(), wave.data(),
                                       static_cast<uint32_t>(wave.size()), CSoundManager::kStream),
                  0);
        for (int step = 0; step < 400; ++step) {
            seed = seed * 1103515245u + 12345u;
            switch ((seed >> 16) % 6) {
                case 0:
                case 1:
                    buffer->Play(1);
                    break;
                case 2:
                    buffer->Pause();
                    break;
                case 3:
                    buffer->Stop();
                    break;
                case 4:
                    buffer->SetVolume(-static_cast<int>((seed >> 8) % 3000));
                    buffer->SetPan(static_cast<int>((seed >> 4) % 2000) - 1000);
                    break;
                default:
                    // A refill of its own as the timer would run one, beside the real timer.
                    CSoundBuffer::StreamTimerProc(buffer->IsSet(),
                                                  reinterpret_cast<uintptr_t>(buffer.get()));
                    break;
            }
            // The timer never has two armings for the buffer.
            ASSERT_LE(platform::ProcessTimerQueue().PendingCount(), 1u);
            std::this_thread::yield();
        }
        if (round % 2 == 0) {
            buffer->Release();
        }
        // Destroyed while its refill may be due or running.
    }
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);
}

}  // namespace
