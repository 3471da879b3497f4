/*
 * Checks that a manual clock moves only by sleeping or advancing, and that ProcessClock() returns
 * the scoped clock until its ScopedClock is destroyed.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    platform::ManualClock clock(1000);
    platform::ScopedClock scope(clock);
    EXPECT_EQ(platform::ProcessClock().NowMs(), 1000u);
    platform::ProcessClock().SleepMs(23);
    EXPECT_EQ(clock.NowMs(), 1023u);
    EXPECT_EQ(clock.LastSleepMs(), 23u);
    // 1023 + (0xFFFFFFFF - 1022) is exactly 2^32, so the sum lands on 0.
    clock.Advance(0xFFFFFFFFu - 1022u);  // wraps like a 32-bit millisecond counter
    EXPECT_EQ(clock.NowMs(), 0u);
}

TEST(Clock, ScopedClockRestoresTheRealClock) {
    platform::Clock* before = &platform::ProcessClock();
    {
        platform::ManualClock clock;
        platform::ScopedClock scope(clock);
        EXPECT_EQ(&platform::ProcessClock(), &clock);
    }
    EXPECT_EQ(&platform::ProcessClock(), before);
}

}  // namespace
