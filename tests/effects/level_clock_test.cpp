#include "effects/level_clock.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// The first millisecond at which a transition of `duration` over 256 levels is at 255.
uint32_t LastLevelAt(uint32_t duration) {
    platform::ManualClock clock(100);
    platform::ScopedClock use_clock(clock);
    CLevelClock levels;
    levels.Start(duration, 256);
    for (uint32_t ms = 0; ms < 10000; ++ms) {
        clock.Set(100 + ms);
        if (levels.Level(255) == 255) {
            return ms;
        }
    }
    return 0;
}

TEST(LevelClockTest, TheLastLevelComesBeforeTheDurationForMostDurations) {
    struct Case {
        uint32_t duration, last_level_at;
    };
    const Case cases[] = {{0, 1},     {1, 1},     {100, 128},  {255, 255},   {300, 255},
                          {511, 255}, {512, 510}, {1000, 765}, {2000, 1785}, {3000, 2805}};
    for (const Case& c : cases) {
        EXPECT_EQ(LastLevelAt(c.duration), c.last_level_at) << c.duration << " ms";
    }
}

TEST(LevelClockTest, LevelsFollowTheClockAndNeverWrapBack) {
    platform::ManualClock clock(0xFFFFFF00u);
    platform::ScopedClock use_clock(clock);
    CLevelClock levels;
    levels.Start(500, 256);
    EXPECT_EQ(levels.Level(255), 0u);
    clock.Advance(1);
    EXPECT_EQ(levels.Level(255), 1u);  // steps of 1 ms, one level each
    clock.Advance(99);                 // past the clock's wrap
    EXPECT_EQ(levels.Level(255), 100u);
    clock.Advance(0x7FFFFFFF);  // long after: the product stays at the top
    EXPECT_EQ(levels.Level(255), 255u);
}

}  // namespace
