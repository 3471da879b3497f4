// A one-shot timer whose callback runs on the timer thread (base of streaming sound buffers).
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {
class TimerQueue;
}

class CMMTimer {
  public:
    // The callback gets the id of the arming that fired and the user value given to SetEvent.
    using Callback = void (*)(uint32_t timer_id, uintptr_t user);
    // Results of KillEvent.
    static constexpr int kNoError = 0;
    static constexpr int kInvalidTimer = 11;  // nothing pending under the stored id

    CMMTimer();
    // Ends the timer as EndEvents does: no callback runs once the object is gone.
    virtual ~CMMTimer();

    // Cancels the pending timer and waits for a callback that is running on the timer
    // thread (unless called from that callback); a callback that re-arms meanwhile is
    // cancelled too. A derived class whose callback uses its members calls this first in its
    // destructor, before those members go. Never call it holding a lock the callback takes.
    void EndEvents();

    // Starts a one-shot timer and answers its id. A pending timer is cancelled first, so the
    // object never has two; the callback itself may call SetEvent to run again.
    uint32_t SetEvent(uint32_t delay_ms, Callback callback, uintptr_t user);
    // Cancels the pending timer; timer id 0. Never waits, so it may be called under a lock
    // that the callback takes (a callback that has begun runs to its end).
    int KillEvent();
    // The id of the last arming (kept after it fired), 0 when none.
    uint32_t IsSet() const { return timer_id_.load(); }
    uint32_t GetResolution() const { return resolution_; }

  private:
    std::atomic<uint32_t> timer_id_{0};
    std::atomic<platform::TimerQueue*> queue_{nullptr};  // where it was last armed
    uint32_t resolution_;
};
