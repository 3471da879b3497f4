/*
 * Checks timers that fire once, first on a queue whose time moves only through Advance, then on
 * one with a thread of its own. The fixture records what fired and at which queue time, so order
 * and timing can be compared as plain strings. Callbacks may arm and cancel timers on the queue
 * that is running them, and several tests depend on that.
 */
#include "platform/timer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ManualTimerQueue;

class ManualTimerQueueTest : public ::testing::Test {
  protected:
    ManualTimerQueue queue;
    std::vector<std::string> fired;
    // Records "name@time" when the timer fires. The name is captured by value because the callback
    // runs after Arm has returned.
    uint32_t Arm(const void* owner, uint32_t delay, std::string name) {
        return queue.Start(owner, delay, [this, name](uint32_t) {
            fired.push_back(name + "@" + std::to_string(queue.GetNowMs()));
        });
    }
    // Told apart by address; their equal values play no part.
    const int a = 0, b = 0;  // two owners
};

TEST_F(ManualTimerQueueTest, FiresOnceInDueOrderEqualTimesInArmingOrder) {
    Arm(&a, 30, "late");
    Arm(&a, 10, "first");
    Arm(&b, 10, "second");
    queue.Advance(9);
    EXPECT_TRUE(fired.empty());
    queue.Advance(100);
    // One Advance from 9 to 109 covers all three, yet the callbacks see 10 and 30: the queue's
    // time stands at the due time while a callback runs.
    EXPECT_EQ(fired, (std::vector<std::string>{"first@10", "second@10", "late@30"}));
    queue.Advance(1000);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(ManualTimerQueueTest, CallbacksArmedByCallbacksFireAtTheirOwnTime) {
    int rounds = 0;
    // Captures itself by reference to arm itself again, so it must outlive the pending timers.
    std::function<void(uint32_t)> refill = [&](uint32_t) {
        fired.push_back(std::to_string(queue.GetNowMs()));
        if (++rounds < 4) {
            queue.Start(&a, 500, refill);
        }
    };
    queue.Start(&a, 500, refill);
    // Stops one millisecond short of the fourth round, due at 2000.
    queue.Advance(1999);
    EXPECT_EQ(fired, (std::vector<std::string>{"500", "1000", "1500"}));
    queue.Advance(1);
    EXPECT_EQ(fired.back(), "2000");
}

TEST_F(ManualTimerQueueTest, EveryArmingHasItsOwnIdSoStaleIdsCancelNothing) {
    const uint32_t old_id = Arm(&a, 10, "old");
    queue.Advance(10);
    const uint32_t new_id = Arm(&a, 10, "new");
    EXPECT_NE(old_id, 0u);
    EXPECT_NE(old_id, new_id);
    EXPECT_FALSE(queue.Cancel(old_id));  // fired already
    queue.Advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"old@10", "new@20"}));
    // Zero cancels nothing, and the first arming was checked to have a different id.
    EXPECT_FALSE(queue.Cancel(0));
}

TEST_F(ManualTimerQueueTest, CancelAndCancelAllStopOnlyTheirArmings) {
    const uint32_t id = Arm(&a, 10, "cancelled");
    Arm(&a, 10, "a-owned");
    Arm(&b, 10, "b-owned");
    EXPECT_TRUE(queue.Cancel(id));
    // A second cancel of the same id reports that nothing was pending.
    EXPECT_FALSE(queue.Cancel(id));
    queue.CancelAll(&a);
    queue.Advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"b-owned@10"}));
}

TEST_F(ManualTimerQueueTest, CancelAllFromInsideTheCallbackDoesNotWait) {
    queue.Start(&a, 5, [&](uint32_t) {
        queue.Start(&a, 5, [&](uint32_t) { fired.push_back("re-armed"); });
        queue.CancelAll(&a);  // cancels the new arming, returns at once
        fired.push_back("inside");
    });
    queue.Advance(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"inside"}));
}

TEST(TimerThreadTest, RunsACallbackOnItsOwnThread) {
    platform::TimerThread queue;
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    std::thread::id where;
    const int owner = 0;
    queue.Start(&owner, 0, [&](uint32_t) {
        std::lock_guard lock(mutex);
        ran = true;
        where = std::this_thread::get_id();
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers a callback that ran before the wait began: ran is already true, so the
    // missed notification does no harm.
    done.wait(lock, [&] { return ran; });
    EXPECT_NE(where, std::this_thread::get_id());
}

}  // namespace
