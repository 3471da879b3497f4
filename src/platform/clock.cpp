/*
 * Reads the system's monotonic clock and sleeps on it, while ManualClock turns a sleep into a
 * plain step of its own time.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

uint32_t RealClock::NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void RealClock::SleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // A signal leaves the time still to sleep in ts, so the loop goes on with that remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void ManualClock::SleepMs(uint32_t ms) {
    now_ += ms;
    last_sleep_ = ms;
    ++sleeps_;
    total_slept_ += ms;
}

template <>
Clock& ProcessService<Clock>::Default() {
    static RealClock clock;
    return clock;
}

}  // namespace platform
