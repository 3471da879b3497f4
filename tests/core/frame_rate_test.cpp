/*
 * Checks the frame pacing of CFrameRate on a hand-driven clock. WaitFrame sleeps until the
 * scheduled end of the current frame and makes that end the next start; a late frame doesn't
 * sleep, and one too late restarts the schedule at the current reading. SetRate also restarts it,
 * so the cases in a loop don't affect each other.
 */
#include "core/frame_rate.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace {

class FrameRateTest : public ::testing::Test {
  protected:
    platform::ManualClock clock{1000};
    // Order matters: rate reads the installed clock when it is constructed, so both clock members
    // must come first.
    platform::ScopedClock use_clock{clock};
    CFrameRate rate;

    // Runs frames whose work takes no time and answers what each one slept.
    std::vector<uint32_t> IdleFrameSleeps(int frames) {
        std::vector<uint32_t> sleeps;
        for (int i = 0; i < frames; ++i) {
            const uint32_t before = clock.SleepCount();
            rate.WaitFrame();
            // LastSleepMs may still hold an earlier frame's value, so the count decides whether
            // this frame slept at all.
            sleeps.push_back(clock.SleepCount() == before ? 0 : clock.LastSleepMs());
        }
        return sleeps;
    }
};

TEST_F(FrameRateTest, ConstructedAtSixtyFramesFromNow) {
    EXPECT_EQ(rate.GetClock().fps, 60u);
    // The period is in 1/65536 ms, rounded down: 65536000 / 60 = 1092266, about 16.67 ms.
    EXPECT_EQ(rate.GetClock().period, 1092266u);
    EXPECT_EQ(rate.GetClock().frame_start, 1000u);
}

TEST_F(FrameRateTest, FrameLengthsCarryTheFractionOfAMillisecond) {
    struct Case {
        uint32_t fps;
        std::vector<uint32_t> lengths;
    };
    // At 30 fps the ends fall at 33.33, 66.67 and just under 100 ms, because the period is rounded
    // down. Whole milliseconds give 33, 66, 99 and then 133, so the first 34 comes in the fourth
    // frame, not the third.
    const Case cases[] = {
        {30, {33, 33, 33, 34, 33, 33, 34}},
        {60, {16, 17, 16, 17, 17, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        rate.SetRate(c.fps);
        EXPECT_EQ(IdleFrameSleeps(static_cast<int>(c.lengths.size())), c.lengths);
    }
}

TEST_F(FrameRateTest, LatenessDecidesBetweenSleepCatchUpAndRestart) {
    struct Case {
        const char* name;
        int32_t work_ms;  // clock reading relative to the scheduled start
        uint32_t sleep;
        int32_t new_start;  // relative to the old scheduled start
    };
    // Lateness counts from the frame's end, 33 ms after its start. At 249 ms late the schedule
    // still stands; at 250 it is dropped and the new start is the clock reading.
    const Case cases[] = {
        {"early", 10, 23, 33},
        {"exactly on time", 33, 0, 33},
        {"late 40 ms", 73, 0, 33},
        {"late 249 ms", 33 + 249, 0, 33},
        {"late 250 ms", 33 + 250, 0, 33 + 250},
        {"reading before the start", -5, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.Set(5000);
        rate.SetRate(30);
        const uint32_t start = rate.GetClock().frame_start;
        // A negative work_ms relies on unsigned wraparound: 5000 plus the converted -5 gives 4995.
        clock.Set(start + static_cast<uint32_t>(c.work_ms));
        const uint32_t sleeps_before = clock.SleepCount();
        rate.WaitFrame();
        if (c.sleep == 0) {
            EXPECT_EQ(clock.SleepCount(), sleeps_before);
        } else {
            EXPECT_EQ(clock.LastSleepMs(), c.sleep);
        }
        EXPECT_EQ(rate.GetClock().frame_start, start + static_cast<uint32_t>(c.new_start));
    }
}

TEST_F(FrameRateTest, LateFramesSleepLessUntilTheScheduleIsCaughtUp) {
    rate.SetRate(30);
    clock.Advance(33 + 40);  // one frame 40 ms too long
    rate.WaitFrame();
    // Each following frame does 10 ms of work, 23 ms less than its length: the first is
    // still 17 ms late, the second sleeps only the 6 ms left, the third its full rest.
    std::vector<uint32_t> sleeps;
    for (int i = 0; i < 3; ++i) {
        clock.Advance(10);
        const uint32_t before = clock.SleepCount();
        rate.WaitFrame();
        sleeps.push_back(clock.SleepCount() == before ? 0 : clock.LastSleepMs());
    }
    // Counted from SetRate, the frames end at 33, 66, 99 and 133 ms while their work ends at 73,
    // 83, 93 and 109. The last sleep is 24 and not 23 because the carried fraction makes that
    // frame 34 ms long.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{0, 6, 24}));
}

TEST_F(FrameRateTest, ARestartedScheduleSleepsTheFullLengthMinusItsWork) {
    rate.SetRate(30);
    clock.Advance(600);  // a load
    rate.WaitFrame();
    clock.Advance(5);
    rate.WaitFrame();
    // The load ends 567 ms late, so the next frame runs from 600 to 633 ms; work until 605 leaves
    // 28.
    EXPECT_EQ(clock.LastSleepMs(), 28u);
}

TEST_F(FrameRateTest, ZeroFpsNeverSleepsAndThirtyRestartsFromTheCall) {
    rate.SetRate(30);
    rate.SetRate(0);
    // Zero has no period of its own, so the one set for 30 fps stays.
    EXPECT_EQ(rate.GetClock().period, 65536000u / 30);
    EXPECT_EQ(IdleFrameSleeps(3), (std::vector<uint32_t>{0, 0, 0}));
    clock.Advance(1234);
    rate.SetRate(30);
    EXPECT_EQ(rate.GetClock().frame_start, clock.NowMs());
    EXPECT_EQ(IdleFrameSleeps(1), (std::vector<uint32_t>{33}));
}

}  // namespace
