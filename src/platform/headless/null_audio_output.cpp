/*
 * Consumes the mix on a thread paced by the steady clock. Loop has the mixer render the frames
 * that are due into a scratch buffer. Stop joins that thread, so Loop no longer uses the mixer
 * once it returns.
 */
#include "platform/headless/null_audio_output.h"

#include <vector>

namespace platform {

NullAudioOutput::~NullAudioOutput() {
    Stop();
}

bool NullAudioOutput::Start(AudioMixer& mixer) {
    // Assigning over a joinable thread would terminate the process.
    Stop();
    stopping_ = false;
    thread_ = std::thread([this, &mixer] { Loop(mixer); });
    return true;
}

void NullAudioOutput::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Renders the frames that fell due since the last turn, every 10 ms of the steady clock.
void NullAudioOutput::Loop(AudioMixer& mixer) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    uint64_t rendered = 0;
    std::vector<int16_t> scratch;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(10));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        const uint64_t due = static_cast<uint64_t>(elapsed) * kMixRate / 1000000;
        if (due > rendered) {
            const uint32_t frames =
                static_cast<uint32_t>(std::min<uint64_t>(due - rendered, kMixRate));
            scratch.resize(size_t{frames} * 2);
            // Unlocked while mixing, so that Stop can set its flag meanwhile.
            lock.unlock();
            mixer.Render(scratch.data(), frames);
            lock.lock();
            // After a stall longer than a second, the frames beyond kMixRate are skipped, not
            // caught up.
            rendered = due;
        }
    }
}

}  // namespace platform
