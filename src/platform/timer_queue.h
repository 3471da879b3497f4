// One-shot timers whose callbacks run on a timer thread.
//
// Every arming gets a new id, so a stale id never touches a later arming. Cancel never
// waits, so it may be called while holding a lock that callbacks take; CancelAll is the one
// operation that waits for a running callback and is meant for destructors, which must not
// hold such a lock. TimerThread is the real queue with its own thread; ManualTimerQueue runs
// the callbacks on the test's thread when the test advances it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/process_service.h"

namespace platform {

// The finest period the timers keep, in milliseconds.
inline constexpr uint32_t kTimerResolutionMs = 1;

class TimerQueue {
  public:
    // Gets the id of the arming that fired.
    using Callback = std::function<void(uint32_t id)>;

    virtual ~TimerQueue();

    // Arms a timer that calls `callback` once, `delay_ms` from now. `owner` groups the
    // armings of one object for CancelAll. Returns the arming's id, never 0.
    uint32_t Start(const void* owner, uint32_t delay_ms, Callback callback);
    // Cancels a pending arming; true when its callback will now never run. Never waits: a
    // callback that has already begun runs to its end.
    bool Cancel(uint32_t id);
    // Cancels every pending arming of `owner`, then waits until no callback of `owner` runs,
    // unless called from that callback itself. Once it returns, no callback of `owner` runs
    // again until `owner` arms a new timer.
    void CancelAll(const void* owner);
    // Number of pending armings.
    size_t PendingCount();

  protected:
    TimerQueue() = default;
    virtual uint64_t NowMs() = 0;
    // Called under the lock when the earliest due time may have changed.
    virtual void WakeUp() {}

    // Runs the callbacks due at `now`, in due order (equal times in arming order), each
    // outside the lock, which the caller holds.
    void RunDue(uint64_t now, std::unique_lock<std::mutex>& lock);
    // The earliest due time; caller holds the lock.
    std::optional<uint64_t> NextDue() const;

    std::mutex mutex_;
    std::condition_variable changed_;

  private:
    struct Arming {
        const void* owner;
        Callback callback;
    };
    struct DueKey {
        uint64_t due;
        uint64_t sequence;
        auto operator<=>(const DueKey&) const = default;
    };

    uint32_t NextId();

    std::map<DueKey, uint32_t> by_due_;
    std::map<uint32_t, std::pair<DueKey, Arming>> pending_;
    uint32_t last_id_ = 0;
    uint64_t sequence_ = 0;
    // The callback that is running, if any.
    const void* running_owner_ = nullptr;
    std::thread::id running_thread_;
    bool running_ = false;
};

// The real queue: one thread that sleeps until the next timer is due.
class TimerThread final : public TimerQueue {
  public:
    TimerThread();
    ~TimerThread() override;

  protected:
    uint64_t NowMs() override;
    void WakeUp() override { changed_.notify_all(); }

  private:
    void Loop();

    bool stopping_ = false;
    std::thread thread_;
};

// A queue that only moves when the test advances it; callbacks run inside Advance.
class ManualTimerQueue final : public TimerQueue {
  public:
    // Moves the queue's time on by `ms`, running every callback that falls due on the way
    // at its own due time (including timers armed by those callbacks).
    void Advance(uint32_t ms);
    uint64_t GetNowMs();

  protected:
    uint64_t NowMs() override { return now_; }

  private:
    uint64_t now_ = 0;
};

// The process's timer queue: a TimerThread started on first use, unless a test installed
// another queue.
template <>
TimerQueue& ProcessService<TimerQueue>::Default();
inline TimerQueue& ProcessTimerQueue() {
    return ProcessService<TimerQueue>::Get();
}
using ScopedTimerQueue = ScopedService<TimerQueue>;

}  // namespace platform
