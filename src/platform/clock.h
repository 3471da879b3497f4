// Millisecond time base of the whole program.
//
// Everything that needs the time or a short sleep asks the process clock, which is the
// monotonic system clock unless a test installs a ManualClock in its place.
#pragma once

#include <cstdint>

#include "platform/process_service.h"

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; wraps around after 2^32 ms like the game expects.
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// CLOCK_MONOTONIC in milliseconds; sleeps really sleep.
class RealClock final : public Clock {
  public:
    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
};

// A clock that only moves when told to. A sleep advances it by the time slept and records
// the length, so pacing code can be checked without waiting.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(uint32_t start_ms = 0) : now_(start_ms) {}
    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override;

    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    uint32_t LastSleepMs() const { return last_sleep_; }
    uint32_t SleepCount() const { return sleeps_; }
    uint64_t TotalSleptMs() const { return total_slept_; }

  private:
    uint32_t now_;
    uint32_t last_sleep_ = 0;
    uint32_t sleeps_ = 0;
    uint64_t total_slept_ = 0;
};

// The process clock: a RealClock unless a scope installed another.
template <>
Clock& ProcessService<Clock>::Default();
inline Clock& ProcessClock() {
    return ProcessService<Clock>::Get();
}
using ScopedClock = ScopedService<Clock>;

}  // namespace platform
