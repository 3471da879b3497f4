// The cross-fade and the noise transition on the manual clock: when they end, what a click
// leaves, the one callback, and a second start of the one instance.
#include <gtest/gtest.h>

#include "effects/update_cross.h"
#include "effects/update_noise.h"
#include "transition_fixture.h"

namespace {

using effects_test::Owner;
using effects_test::TransitionTest;

class CrossTest : public TransitionTest {
  protected:
    CUpdateCross cross_{kWidth, kHeight};
};

TEST_F(CrossTest, A500MsFadeEndsOnTheFirstFrameAt255MsOrLater) {
    ASSERT_TRUE(cross_.Start(500, &target_, &old_, &new_, nullptr, &owner_, Done()));
    EXPECT_TRUE(IsListed(cross_));
    EXPECT_EQ(cross_.GetPriority(), CGameTask::kDefaultPriority);
    Frame(7);  // 231 ms: level 231, a mix
    EXPECT_EQ(owner_.calls, 0);
    EXPECT_FALSE(Same(target_, old_));
    EXPECT_FALSE(Same(target_, new_));
    FrameAt(254);
    EXPECT_EQ(owner_.calls, 0);
    FrameAt(255);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
    EXPECT_FALSE(IsListed(cross_));
    Frame(3);
    EXPECT_EQ(owner_.calls, 1);
}

TEST_F(CrossTest, FramesBeforeTheFirstStepShowTheOldPicture) {
    // 17 s: steps of 66 ms, so the first two frames come before the first step.
    ASSERT_TRUE(cross_.Start(17000, &target_, &old_, &new_, nullptr, &owner_, Done()));
    FrameAt(33);
    EXPECT_TRUE(Same(target_, old_));
    FrameAt(65);
    EXPECT_TRUE(Same(target_, old_));
    FrameAt(66);
    EXPECT_FALSE(Same(target_, old_));
}

TEST_F(CrossTest, AClickInTheFirstFrameShowsTheNewPictureAndCallsBackOnce) {
    ASSERT_TRUE(cross_.Start(1000, &target_, &old_, &new_, nullptr, &owner_, Done()));
    ReleaseLeftButton();
    Frame();
    EXPECT_TRUE(Same(target_, new_));
    EXPECT_EQ(owner_.calls, 1);
    Frame(40);
    EXPECT_EQ(owner_.calls, 1);
}

TEST_F(CrossTest, MissingSurfacesStartNothing) {
    EXPECT_FALSE(cross_.Start(500, &target_, nullptr, &new_, nullptr, &owner_, Done()));
    EXPECT_FALSE(IsListed(cross_));
    EXPECT_EQ(cross_.GetOwner(), nullptr);
}

// The one instance started again while it runs for another owner: the first owner is called
// back (with the new picture shown) before the second run begins.
TEST_F(CrossTest, ASecondStartFinishesTheFirstRunWithItsCallback) {
    Owner second;
    ASSERT_TRUE(cross_.Start(1000, &target_, &old_, &new_, nullptr, &owner_, Done()));
    Frame();
    ASSERT_TRUE(cross_.Start(500, &target_, &new_, &old_, nullptr, &second, Done()));
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_GE(FramesRunning(second), 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(Same(target_, old_));
    EXPECT_EQ(owner_.calls, 1);
}

// An owner whose callback starts the next fade at once, inside the pass that ended the last
// one: the new run stays listed and ends in its own time.
class ChainingOwner : public Owner {
  public:
    int StartNext() {
        ++calls;
        if (calls == 1) {
            cross->Start(500, target, from, to, nullptr, this,
                         static_cast<CGameTask::Callback>(&ChainingOwner::StartNext));
        }
        return 1;
    }
    CUpdateCross* cross = nullptr;
    CDirectDrawSurface *target = nullptr, *from = nullptr, *to = nullptr;
};

TEST_F(CrossTest, AFadeStartedFromTheCallbackOfTheLastOneStillRuns) {
    ChainingOwner chain;
    chain.cross = &cross_;
    chain.target = &target_;
    chain.from = &new_;
    chain.to = &old_;
    ASSERT_TRUE(cross_.Start(500, &target_, &old_, &new_, nullptr, &chain,
                             static_cast<CGameTask::Callback>(&ChainingOwner::StartNext)));
    ReleaseLeftButton();
    Frame();
    EXPECT_EQ(chain.calls, 1);
    EXPECT_TRUE(IsListed(cross_));
    Frame(8);
    EXPECT_EQ(chain.calls, 2);
    EXPECT_TRUE(Same(target_, old_));
}

class NoiseTest : public TransitionTest {
  protected:
    CUpdateNoise noise_{kWidth, kHeight};
};

TEST_F(NoiseTest, EachHalfEndsAt255MsAndTheCallbackComesOnceAtTheEnd) {
    ASSERT_TRUE(noise_.Start(1000, &target_, &old_, &new_, &work_, nullptr, &owner_, Done()));
    Frame(7);  // 231 ms
    EXPECT_EQ(noise_.GetPhase(), 0);
    Frame();  // 264 ms: the first half at 255
    EXPECT_EQ(noise_.GetPhase(), 1);
    EXPECT_EQ(owner_.calls, 0);
    Frame(7);  // 495 ms: 231 ms into the second half
    EXPECT_EQ(owner_.calls, 0);
    EXPECT_FALSE(Same(target_, new_));
    Frame();  // 528 ms
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
    Frame(5);
    EXPECT_EQ(owner_.calls, 1);
}

TEST_F(NoiseTest, NoiseChangesEveryFrame) {
    ASSERT_TRUE(noise_.Start(1000, &target_, &old_, &new_, &work_, nullptr, &owner_, Done()));
    Frame();
    CDirectDrawSurface first;
    ASSERT_EQ(first.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    first.Blt(0, 0, kWidth, kHeight, &work_, 0, 0, 0);
    Frame();
    EXPECT_FALSE(Same(first, work_));
}

TEST_F(NoiseTest, AClickKeepsTheLastMix) {
    ASSERT_TRUE(noise_.Start(1000, &target_, &old_, &new_, &work_, nullptr, &owner_, Done()));
    Frame(3);
    CDirectDrawSurface mix;
    ASSERT_EQ(mix.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    mix.Blt(0, 0, kWidth, kHeight, &target_, 0, 0, 0);
    ReleaseLeftButton();
    Frame();
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, mix));
}

TEST_F(NoiseTest, DurationsWithoutAHalfStartNothing) {
    for (uint32_t duration : {0u, 1u}) {
        EXPECT_FALSE(
            noise_.Start(duration, &target_, &old_, &new_, &work_, nullptr, &owner_, Done()));
        EXPECT_FALSE(IsListed(noise_));
    }
    EXPECT_TRUE(noise_.Start(2, &target_, &old_, &new_, &work_, nullptr, &owner_, Done()));
}

}  // namespace
