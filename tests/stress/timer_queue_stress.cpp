// Timers armed, re-armed from their callbacks, cancelled under the lock their callbacks take
// and destroyed while callbacks are in flight, from the window thread and the timer thread
// at once. A cancel that waited under that lock would deadlock; a callback after its
// object's destruction is caught by the registry of live objects (and by the sanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/lock.h"
#include "core/mm_timer.h"
#include "platform/timer_queue.h"

namespace {

std::mutex g_live_mutex;
std::set<const void*> g_live;
std::atomic<int> g_after_death{0};
std::atomic<int> g_callbacks{0};

// Listed as live until after its timer part is gone (bases go in reverse order).
struct LiveEntry {
    LiveEntry() {
        std::lock_guard lock(g_live_mutex);
        g_live.insert(this);
    }
    ~LiveEntry() {
        std::lock_guard lock(g_live_mutex);
        g_live.erase(this);
    }
};

class Stream : public LiveEntry, public CMMTimer {
  public:
    // Its callback uses the members below, so the timer ends before they do.
    ~Stream() override { EndEvents(); }
    void Play() {
        std::lock_guard lock(lock_);
        SetEvent(0, &Stream::Refill, reinterpret_cast<uintptr_t>(this));
    }
    void Stop() {
        std::lock_guard lock(lock_);  // the lock the callback takes
        KillEvent();
    }
    int Refills() {
        std::lock_guard lock(lock_);
        return refills_;
    }

  private:
    static void Refill(uint32_t, uintptr_t user) {
        g_callbacks.fetch_add(1, std::memory_order_relaxed);
        {
            std::lock_guard lock(g_live_mutex);
            auto* entry = static_cast<const LiveEntry*>(reinterpret_cast<Stream*>(user));
            if (!g_live.contains(entry)) {
                g_after_death.fetch_add(1);
                return;
            }
        }
        auto* self = reinterpret_cast<Stream*>(user);
        std::lock_guard lock(self->lock_);
        ++self->refills_;
        self->SetEvent(self->refills_ % 2, &Stream::Refill, user);
    }

    CLock lock_;
    int refills_ = 0;
};

TEST(TimerQueueStress, ArmCancelAndDestroyAcrossThreads) {
    platform::TimerThread queue;
    platform::ScopedTimerQueue use_queue(queue);
    std::vector<std::unique_ptr<Stream>> streams;
    for (int round = 0; round < 3000; ++round) {
        streams.push_back(std::make_unique<Stream>());
        streams.back()->Play();
        Stream& some = *streams[static_cast<size_t>(round * 7) % streams.size()];
        switch (round % 4) {
            case 0:
                some.Stop();
                break;
            case 1:
                some.Play();  // replaces a pending arming
                break;
            case 2:
                some.Refills();
                break;
            default:
                break;
        }
        if (streams.size() > 16) {
            streams.erase(streams.begin() + (round % 16));  // destroyed mid-flight
        }
        if (round % 50 == 0) {
            // Let the timer thread in: wait for a few more refills of the live streams,
            // one of which is surely playing.
            streams.back()->Play();
            const int seen = g_callbacks.load();
            while (g_callbacks.load() < seen + 5) {
                std::this_thread::yield();
            }
        }
    }
    streams.clear();
    EXPECT_EQ(g_after_death.load(), 0);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

// CancelAll from another thread returns only once the owner's running callback has ended.
TEST(TimerQueueStress, CancelAllWaitsForTheRunningCallback) {
    platform::TimerThread queue;
    for (int round = 0; round < 2000; ++round) {
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        const int owner = round;
        queue.Start(&owner, 0, [&](uint32_t) {
            started = true;
            finished = true;
        });
        if (round % 2 == 0) {
            while (!started) {
                std::this_thread::yield();
            }
        }
        queue.CancelAll(&owner);
        // Either it never started (cancelled) or it has wholly finished.
        EXPECT_EQ(started.load(), finished.load());
        const bool ran = started.load();
        queue.CancelAll(&owner);
        EXPECT_EQ(started.load(), ran);  // nothing runs after CancelAll returned
    }
}

}  // namespace
