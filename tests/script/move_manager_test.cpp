/*
 * Steps tweens and shakes frame by frame and checks the values each call writes and when the
 * active flag drops. Tween builds a running tween, and ValueAfter drives it through
 * CMoveManager::Step, which keeps its progress in the tween itself. The shake tests call StepShake
 * directly, since the offset depends on the number of calls made so far.
 */
#include "script/move_manager.h"

#include <gtest/gtest.h>

#include "core/random.h"

namespace {

STween Tween(int frames, int a0, int a1, int easing) {
    STween tween = {};
    tween.start_a = a0;
    tween.end_a = a1;
    tween.frames = frames;
    tween.easing_a = tween.easing_b = easing;
    tween.active = 1;
    return tween;
}

// The first component after `steps` frames of stepping.
int ValueAfter(STween& tween, int steps) {
    // The loop makes steps + 1 calls, because the first Step yields the value at frame zero.
    // Asking for 5 steps of a 15-frame linear move to 300 therefore gives 100.
    int a = 0, b = 0;
    for (int i = 0; i <= steps; ++i) {
        CMoveManager::Step(tween, &a, &b);
    }
    return a;
}

TEST(MoveManagerTest, EachEasingAtFramesZeroFiveAndFifteen) {
    struct Case {
        int easing;
        int at0, at5, at15;
    };
    // 0 to 300 over 15 frames: ease-in 300 / 225 x 25, ease-out 300 - 300 / 225 x 100.
    const Case cases[] = {
        {kEaseLinear, 0, 100, 300}, {kEaseIn, 0, 33, 300}, {kEaseOut, 0, 166, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.easing);
        // Each reading needs its own tween, as stepping changes it.
        STween at0 = Tween(15, 0, 300, c.easing);
        STween at5 = Tween(15, 0, 300, c.easing);
        STween at15 = Tween(15, 0, 300, c.easing);
        EXPECT_EQ(ValueAfter(at0, 0), c.at0);
        EXPECT_EQ(ValueAfter(at5, 5), c.at5);
        EXPECT_EQ(ValueAfter(at15, 15), c.at15);
        EXPECT_EQ(at15.active, 0);
        EXPECT_EQ(at5.active, 1);
    }
}

TEST(MoveManagerTest, InterpolationAnswersZeroFromTheTotalOn) {
    // Starting at 1 makes the expected zeros prove that the outputs were written.
    int a = 1, b = 1;
    CMoveManager::Interpolate(15, 15, 10, 10, 20, 20, kEaseIn, kEaseOut, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    CMoveManager::InterpolateLinear(0, 0, 10, 10, 20, 20, &a, &b);
    EXPECT_EQ(a, 0);
}

TEST(MoveManagerTest, ZeroFramesSnapsToTheEndAtOnce) {
    STween tween = Tween(0, 40, -60, kEaseLinear);
    EXPECT_EQ(ValueAfter(tween, 0), -60);
    EXPECT_EQ(tween.active, 0);
}

TEST(MoveManagerTest, RandomShakeRestsEveryOtherFrameAndEndsAtRest) {
    core::SeedRandom(7);
    STween shake = {};
    shake.start_a = 8;
    shake.start_b = 3;
    shake.frames = 20;
    shake.active = 1;
    for (int frame = 0; frame < 20; ++frame) {
        // 99 lies outside both amplitudes, so an output left unwritten fails either branch.
        int x = 99, y = 99;
        ASSERT_TRUE(CMoveManager::StepShake(shake, &x, &y));
        if (frame % 2 == 0) {
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        } else {
            EXPECT_TRUE(x != 0 && x >= -8 && x <= 8) << x;
            EXPECT_TRUE(y != 0 && y >= -3 && y <= 3) << y;
        }
    }
    // Call 21 writes the rest position and clears the flag; only the call after it returns false.
    int x = 99, y = 99;
    CMoveManager::StepShake(shake, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(shake.active, 0);
    EXPECT_FALSE(CMoveManager::StepShake(shake, &x, &y));
}

TEST(MoveManagerTest, SineShakeSwaysByItsPhaseStep) {
    STween shake = {};
    shake.start_a = 10;
    shake.frames = 5;
    shake.active = 1;
    shake.shake_mode = kShakeSine;
    shake.phase_step_a = 0.5;
    int x = 0, y = 0;
    CMoveManager::StepShake(shake, &x, &y);
    EXPECT_EQ(x, 0);  // sin(0)
    CMoveManager::StepShake(shake, &x, &y);
    EXPECT_EQ(x, 4);  // trunc(sin(0.5) x 10) = trunc(4.79)
    EXPECT_EQ(y, 0);  // no amplitude
}

}  // namespace
