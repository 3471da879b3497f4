#include "core/mm_timer.h"

#include "platform/timer_queue.h"

CMMTimer::CMMTimer() : resolution_(platform::kTimerResolutionMs) {}

CMMTimer::~CMMTimer() {
    platform::ProcessTimerQueue().CancelAll(this);
}

uint32_t CMMTimer::SetEvent(uint32_t delay_ms, Callback callback, uintptr_t user) {
    platform::TimerQueue& queue = platform::ProcessTimerQueue();
    if (const uint32_t pending = timer_id_.exchange(0)) {
        queue.Cancel(pending);
    }
    const uint32_t id =
        queue.Start(this, delay_ms, [callback, user](uint32_t fired) { callback(fired, user); });
    timer_id_.store(id);
    return id;
}

int CMMTimer::KillEvent() {
    const uint32_t pending = timer_id_.exchange(0);
    if (pending == 0 || !platform::ProcessTimerQueue().Cancel(pending)) {
        return kInvalidTimer;
    }
    return kNoError;
}
