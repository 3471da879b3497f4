#include "core/mm_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/timer_queue.h"

namespace {

struct Fired {
    uint32_t id;
    uintptr_t user;
};
std::vector<Fired> g_fired;

void Record(uint32_t id, uintptr_t user) {
    g_fired.push_back({id, user});
}

// A streaming-style user: re-arms itself from its callback, as the sound refill does.
struct Refill : CMMTimer {
    int rounds = 0;
    static void Proc(uint32_t, uintptr_t user) {
        auto* self = reinterpret_cast<Refill*>(user);
        ++self->rounds;
        self->SetEvent(500, &Refill::Proc, user);
    }
};

class MMTimerTest : public ::testing::Test {
  protected:
    MMTimerTest() { g_fired.clear(); }
    platform::ManualTimerQueue queue;
    platform::ScopedTimerQueue use_queue{queue};
};

TEST_F(MMTimerTest, CallbackGetsItsIdAndUserValue) {
    CMMTimer timer;
    EXPECT_EQ(timer.IsSet(), 0u);
    const uint32_t id = timer.SetEvent(100, &Record, 77);
    EXPECT_EQ(timer.IsSet(), id);
    queue.Advance(100);
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].id, id);
    EXPECT_EQ(g_fired[0].user, 77u);
    EXPECT_EQ(timer.IsSet(), id);  // a fired one-shot keeps its id
    EXPECT_EQ(timer.KillEvent(), CMMTimer::kInvalidTimer);
    EXPECT_EQ(timer.IsSet(), 0u);
}

// Arming again without cancelling used to leave the first timer running as well, so two
// callbacks ran for one object.
TEST_F(MMTimerTest, SetEventReplacesThePendingTimer) {
    CMMTimer timer;
    timer.SetEvent(100, &Record, 1);
    const uint32_t second = timer.SetEvent(300, &Record, 2);
    queue.Advance(1000);
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].id, second);
    EXPECT_EQ(g_fired[0].user, 2u);
}

TEST_F(MMTimerTest, KillEventCancelsThePendingTimer) {
    CMMTimer timer;
    timer.SetEvent(100, &Record, 1);
    EXPECT_EQ(timer.KillEvent(), CMMTimer::kNoError);
    EXPECT_EQ(timer.IsSet(), 0u);
    EXPECT_EQ(timer.KillEvent(), CMMTimer::kInvalidTimer);
    queue.Advance(1000);
    EXPECT_TRUE(g_fired.empty());
}

TEST_F(MMTimerTest, SelfReArmingRunsEveryPeriodAndStopsWithTheObject) {
    auto refill = std::make_unique<Refill>();
    refill->SetEvent(500, &Refill::Proc, reinterpret_cast<uintptr_t>(refill.get()));
    queue.Advance(2000);
    EXPECT_EQ(refill->rounds, 4);
    EXPECT_EQ(queue.PendingCount(), 1u);
    refill.reset();  // destroyed with a timer pending
    EXPECT_EQ(queue.PendingCount(), 0u);
    queue.Advance(5000);  // nothing may run on the freed object
}

}  // namespace
