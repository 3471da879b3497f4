// The engine's time base.
#pragma once

#include <cstdint>

// The process's timer setting, fixed when the process starts: whether the fine timer is
// used, and the period asked of it.
class CTimePeriod {
  public:
    static constexpr uint32_t kFineTimerLimitMs = 10;

    // Asks the timer for its finest period; a period below 10 ms selects the fine timer.
    explicit CTimePeriod(uint32_t finest_period_ms);
    bool UsesFineTimer() const { return uses_fine_timer_; }
    uint32_t GetPeriodMs() const { return period_ms_; }

  private:
    bool uses_fine_timer_;
    uint32_t period_ms_ = 1;
};

// The process-wide setting, made before any other object asks for the time.
const CTimePeriod& GetTimePeriod();

// Milliseconds of the process clock, wrapping after 2^32 ms.
uint32_t GetTime();
// Sleeps on the process clock.
void Sleep(uint32_t ms);
