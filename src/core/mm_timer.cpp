/*
 * Arms and cancels a one-shot timer on the process-wide queue, keeping the pending id and the
 * queue in atomics because the callback runs on another thread.
 */
#include "core/mm_timer.h"

#include "platform/timer_queue.h"

CMMTimer::CMMTimer() : resolution_(platform::kTimerResolutionMs) {}

CMMTimer::~CMMTimer() {
    EndEvents();
}

void CMMTimer::EndEvents() {
    if (platform::TimerQueue* queue = queue_.load()) {
        queue->CancelAll(this);
    }
    timer_id_.store(0);
}

uint32_t CMMTimer::SetEvent(uint32_t delay_ms, Callback callback, uintptr_t user) {
    platform::TimerQueue& queue = platform::ProcessTimerQueue();
    queue_.store(&queue);
    // The exchange takes the id and clears it in one step, so two threads cannot both pick up the
    // same id to cancel.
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
    platform::TimerQueue* queue = queue_.load();
    if (pending == 0 || queue == nullptr || !queue->Cancel(pending)) {
        return kInvalidTimer;
    }
    return kNoError;
}
