/*
 * Keeps every pending arming in two maps under one mutex: pending_ finds it by id, by_due_ orders
 * it by due time. Start, Cancel, CancelAll and RunDue change both maps together, so an entry in
 * one always has its partner in the other. RunDue does the firing; TimerThread drives it from its
 * own loop, ManualTimerQueue from Advance.
 */
#include "platform/timer_queue.h"

#include <utility>

namespace platform {

TimerQueue::~TimerQueue() = default;

uint32_t TimerQueue::NextId() {
    // After 0xFFFFFFFF the counter wraps to 0, which is skipped, as is any id still pending.
    do {
        ++last_id_;
    } while (last_id_ == 0 || pending_.contains(last_id_));
    return last_id_;
}

uint32_t TimerQueue::Start(const void* owner, uint32_t delay_ms, Callback callback) {
    std::lock_guard lock(mutex_);
    const uint32_t id = NextId();
    // The sequence keeps keys unique: two timers due at 500 become (500, 1) and (500, 2), so
    // neither is lost from the map and the first armed fires first.
    const DueKey key{NowMs() + delay_ms, ++sequence_};
    pending_.emplace(id, std::make_pair(key, Arming{owner, std::move(callback)}));
    by_due_.emplace(key, id);
    WakeUp();
    return id;
}

bool TimerQueue::Cancel(uint32_t id) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(id);
    if (it == pending_.end()) {
        return false;
    }
    by_due_.erase(it->second.first);
    pending_.erase(it);
    WakeUp();
    return true;
}

void TimerQueue::CancelAll(const void* owner) {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::erase_if(pending_, [&](const auto& entry) {
            if (entry.second.second.owner != owner) {
                return false;
            }
            by_due_.erase(entry.second.first);
            return true;
        });
        // A callback still running may arm again before it returns; the next round of the
        // loop cancels that arming too.
        if (running_ && running_owner_ == owner && running_thread_ != std::this_thread::get_id()) {
            // Waiting releases the mutex, which RunDue needs to clear running_ and notify. A
            // callback cancelling its own owner skips this, as it would wait for itself.
            changed_.wait(lock);
            continue;
        }
        break;
    }
    WakeUp();
}

size_t TimerQueue::PendingCount() {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::optional<uint64_t> TimerQueue::NextDue() const {
    if (by_due_.empty()) {
        return std::nullopt;
    }
    return by_due_.begin()->first.due;
}

void TimerQueue::RunDue(uint64_t now, std::unique_lock<std::mutex>& lock) {
    while (!by_due_.empty() && by_due_.begin()->first.due <= now) {
        auto due = by_due_.begin();
        const uint32_t id = due->second;
        auto entry = pending_.find(id);
        Arming arming = std::move(entry->second.second);
        // Both entries go before the callback runs, so Cancel returns false from here on.
        pending_.erase(entry);
        by_due_.erase(due);
        running_ = true;
        running_owner_ = arming.owner;
        running_thread_ = std::this_thread::get_id();
        lock.unlock();
        arming.callback(id);
        // Destroys the captures while the lock is free, as their destructors may use the queue,
        // and while running_ still makes CancelAll wait for them.
        arming.callback = nullptr;
        lock.lock();
        running_ = false;
        running_owner_ = nullptr;
        running_thread_ = {};
        changed_.notify_all();
    }
}

TimerThread::TimerThread() : thread_([this] { Loop(); }) {}

TimerThread::~TimerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
}

uint64_t TimerThread::NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TimerThread::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        RunDue(NowMs(), lock);
        // RunDue drops the lock around callbacks, so a stop may have been notified meanwhile;
        // waiting now would miss it and hang the join.
        if (stopping_) {
            break;
        }
        if (const std::optional<uint64_t> next = NextDue()) {
            const std::chrono::steady_clock::time_point when{std::chrono::milliseconds(*next)};
            changed_.wait_until(lock, when);
        } else {
            changed_.wait(lock);
        }
    }
}

void ManualTimerQueue::Advance(uint32_t ms) {
    std::unique_lock lock(mutex_);
    const uint64_t target = now_ + ms;
    // With a 30 ms timer that arms itself again, Advance(100) from 0 fires at 30, 60 and 90, then
    // leaves the time at 100.
    for (std::optional<uint64_t> next = NextDue(); next && *next <= target; next = NextDue()) {
        now_ = std::max(now_, *next);
        RunDue(now_, lock);
    }
    now_ = target;
}

uint64_t ManualTimerQueue::GetNowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

template <>
TimerQueue& ProcessService<TimerQueue>::Default() {
    static TimerThread queue;
    return queue;
}

}  // namespace platform
