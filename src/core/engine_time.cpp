#include "core/engine_time.h"

#include "platform/clock.h"
#include "platform/timer_queue.h"

CTimePeriod::CTimePeriod(uint32_t finest_period_ms)
    : uses_fine_timer_(finest_period_ms < kFineTimerLimitMs) {}

const CTimePeriod& GetTimePeriod() {
    static const CTimePeriod period(platform::kTimerResolutionMs);
    return period;
}

// Both the fine timer and the coarse tick count read the one process clock here, so the
// choice only matters where the timer would be coarse.
uint32_t GetTime() {
    return platform::ProcessClock().NowMs();
}

void Sleep(uint32_t ms) {
    platform::ProcessClock().SleepMs(ms);
}
