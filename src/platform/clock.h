// Millisecond time base of the whole program.
//
// Everything that needs the time or a short sleep asks the process clock, which is the
// monotonic system clock unless a test installs a ManualClock in its place.
#pragma once

#include <cstdint>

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

// The process clock. Never null: it starts as a RealClock.
Clock& ProcessClock();
// Installs `clock` as the process clock (null restores the real one). The caller keeps
// ownership and must restore the previous clock before destroying it.
void SetProcessClock(Clock* clock);

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
  public:
    explicit ScopedClock(Clock& clock) : previous_(&ProcessClock()) { SetProcessClock(&clock); }
    ~ScopedClock() { SetProcessClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock* previous_;
};

}  // namespace platform
