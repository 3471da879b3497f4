// The behaviour every full-page screen shares, on a probe screen over a small installed game:
// the fade in and the fade back, leaving, closing, aborting and the click rules.
#include <gtest/gtest.h>

#include <cstring>

#include "../effects/transition_fixture.h"
#include "game_fixture.h"
#include "screen_input.h"
#include "screens/full_page_screen.h"
#include "screens/layout_row.h"
#include "screens/yes_no_manager.h"
#include "script/game_main.h"
#include "script/game_settings.h"

namespace {

using effects_test::Owner;
using testing_support::GameScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;

// State 0, the fade in, has no name here. A finished fade leaves the screen in kRun, and a right
// button release there moves it to kLeave, the state handed to the base constructor.
constexpr int kRun = 1;
constexpr int kLeave = 2;
constexpr int kClose = 3;

// A screen with the shared states only: fade in, run (counting clicks), leave, close. Its
// first frame is a plain colour.
class ProbeScreen : public CFullPageScreen {
  public:
    explicit ProbeScreen(script::GameServices& game)
        : CFullPageScreen(game, "ProbeScreen", "ProbeScreen", kLeave) {
        SetHandler(0, &ProbeScreen::OnUpdate);
        SetHandler(1, &ProbeScreen::OnDraw);
    }

    // Fails with 0 while the screen is open, leaving the running one untouched. The cast drops the
    // callback's class, so owner must really be a T: the compiler no longer checks it.
    template <class T>
    int Open(CGameTask* owner, int (T::*callback)()) {
        if (!OpenPage(owner, static_cast<Callback>(callback), kDefaultPriority)) {
            return 0;
        }
        // The last pair is the place on screen, so row 1 covers 50 to 149 both ways and row 2
        // covers 50 to 169. Row 0 stays empty because hover 0 means no row.
        rows_[1].blocks[0] = {0, 0, 100, 100, 50, 50};
        rows_[2].blocks[0] = {0, 0, 120, 120, 50, 50};
        return 1;
    }

    int OnUpdate() {
        if (state_ == kRun) {
            hover_ = HoverRow(rows_, 1, 2);
        }
        return 1;
    }

    // One state is handled per frame, so a change made here takes effect in the next frame at the
    // earliest.
    int OnDraw() {
        switch (state_) {
            case 0:
                // The fade ends on work surface A, so the first frame must be drawn there before
                // FadeIn is called.
                WorkSurfaceA()->Clear(0, 0, 255);
                FadeIn();
                break;
            case kRun:
                // Clearing clicked_ makes each click count once. A click left over from the fade
                // in is counted by the first running frame.
                clicks += clicked_;
                clicked_ = 0;
                break;
            case kLeave:
                // FadeBack tells whether a fade was started: true when the game is the owner,
                // false for the test's Owner. kClose follows either way, after the fade or in the
                // next frame.
                faded_back = FadeBack();
                state_ = kClose;
                break;
            case kClose:
                ClosePage();
                break;
            default:
                break;
        }
        return 1;
    }

    // Only counts, so the tests can check that one opening releases its surfaces exactly once, by
    // closing or by aborting.
    void ReleaseSurfaces() override { ++releases; }
    int Held() const { return held_; }

    int clicks = 0;
    int releases = 0;
    bool faded_back = false;

  private:
    SLayoutRow rows_[3] = {};
};

class FullPageScreenTest : public GameScenario {
  protected:
    void SetUp() override {
        Install();
        // All three surfaces get the same size and format, which the byte comparison in
        // ScreenShowsWorkSurfaceA relies on.
        for (CDirectDrawSurface* s :
             {app_.GetDraw().GetBackBuffer(), &app_.GetWorkSurfaceA(), &app_.GetWorkSurfaceB()}) {
            ASSERT_EQ(s->Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        }
        // Red differs from the probe's blue first frame, so the two surfaces match only once the
        // fade has fully replaced the old picture.
        app_.GetDraw().GetBackBuffer()->Clear(255, 0, 0);
        MoveMouseOverScreens(0, 0);
    }

    // False during a fade as well, when the screen is out of the task list but still open; IsOpen
    // tells the two apart.
    bool Listed() { return app_.GetTaskList().Contains(&screen_) != 0; }

    // Turns of the loop `ms` apart until the screen, opened before the first, is listed again
    // after its fade in; the time that took, or -1.
    int MsUntilFadedIn(uint32_t ms) {
        // If the screen never left the list the result is 0, so callers asking for more than 0
        // reject that as well as the -1 of a fade that never ended.
        Frame();  // draws the first frame and starts the fade
        int elapsed = 0;
        for (int turn = 0; turn < 1000 && !Listed(); ++turn) {
            // The loop is driven by hand instead of through Frame so that the caller chooses the
            // clock step.
            clock_.Advance(ms);
            elapsed += static_cast<int>(ms);
            CTaskList& tasks = app_.GetTaskList();
            tasks.BeginFrame();
            tasks.RunPass(0);
            tasks.RunPass(1);
            tasks.EndFrame();
        }
        return Listed() ? elapsed : -1;
    }

    bool ScreenShowsWorkSurfaceA() {
        CDirectDrawSurface& screen = *app_.GetDraw().GetBackBuffer();
        CDirectDrawSurface& a = app_.GetWorkSurfaceA();
        return std::memcmp(screen.Lock(), a.Lock(),
                           static_cast<size_t>(a.GetPitch()) * a.GetHeight()) == 0;
    }

    // Runs no frame itself: press and release both arrive before the next one.
    void LeftClick() {
        SendToScreens(platform::WM_LBUTTONDOWN);
        SendToScreens(platform::WM_LBUTTONUP);
    }

    ProbeScreen screen_{app_};
    Owner owner_;
};

TEST_F(FullPageScreenTest, TheFadeInEndsAfter255MsOnTheScreensFirstFrame) {
    ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
    // Steps of 1 ms give the exact time; steps of 33 could only give a multiple of 33.
    EXPECT_EQ(MsUntilFadedIn(1), 255);
    EXPECT_EQ(screen_.GetState(), kRun);
    EXPECT_TRUE(ScreenShowsWorkSurfaceA());
    EXPECT_EQ(owner_.calls, 0);
}

TEST_F(FullPageScreenTest, AClickEndsTheFadeInAtOnce) {
    ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
    Frame();
    ASSERT_FALSE(Listed());
    LeftClick();
    Frame();
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(ScreenShowsWorkSurfaceA());
    // The click that ended the fade was the screen's too; the running screen sees the next.
    Frame();
    const int before = screen_.clicks;
    LeftClick();
    Frame();
    EXPECT_EQ(screen_.clicks, before + 1);
}

TEST_F(FullPageScreenTest, AnOpenScreenRefusesASecondOpenEvenWhileItFades) {
    ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
    EXPECT_EQ(screen_.Open(&owner_, &Owner::Done), 0);
    Frame();
    ASSERT_FALSE(Listed());
    EXPECT_TRUE(screen_.IsOpen());
    // The screen is out of the task list here, so the refusal has to come from its open state and
    // not from being listed.
    EXPECT_EQ(screen_.Open(&owner_, &Owner::Done), 0);
}

TEST_F(FullPageScreenTest, LeavingToAnotherOwnerClosesAtOnceAndCallsItBackOnce) {
    ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
    ASSERT_GT(MsUntilFadedIn(33), 0);
    SendToScreens(platform::WM_RBUTTONDOWN);
    EXPECT_EQ(SendToScreens(platform::WM_RBUTTONUP), 1);  // taken
    Frame();
    EXPECT_FALSE(screen_.faded_back);
    EXPECT_TRUE(Listed());  // no fade: the next frame closes
    Frame();
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_EQ(screen_.releases, 1);
    // Further frames show that the callback is not repeated.
    Frame(3);
    EXPECT_FALSE(screen_.IsOpen());
    EXPECT_EQ(owner_.calls, 1);
}

TEST_F(FullPageScreenTest, LeavingTheGameFadesBackToItsSceneFirst) {
    game_->GetScene().Clear(0, 255, 0);
    // Without this the game would already be running and the wait below would prove nothing.
    game_->Suspend(1);  // the game's openers take the game out while a screen runs
    ASSERT_EQ(screen_.Open(game_, &CGameMain::OnScreenReturn), 1);
    ASSERT_GT(MsUntilFadedIn(33), 0);
    SendToScreens(platform::WM_RBUTTONUP);
    Frame();
    EXPECT_TRUE(screen_.faded_back);
    EXPECT_FALSE(game_->IsRunning());
    // The surfaces must outlive the fade back, since kClose, which releases them, only runs after
    // it.
    EXPECT_EQ(screen_.releases, 0);
    for (int frames = 0; frames < 20 && !game_->IsRunning(); ++frames) {
        Frame();
    }
    EXPECT_TRUE(game_->IsRunning());
    EXPECT_EQ(screen_.releases, 1);
    EXPECT_FALSE(screen_.IsOpen());
}

TEST_F(FullPageScreenTest, AnAbortedScreenCallsNobodyAndItsFadeDoesNotBringItBack) {
    struct Case {
        const char* when;
        int frames_before_abort;
    };
    // After one frame the screen is unlisted in its fade; after 15 it is listed and running. The
    // second case also shows that an aborted screen can be opened again.
    for (const Case& c : {Case{"while fading in", 1}, Case{"while running", 15}}) {
        SCOPED_TRACE(c.when);
        owner_.calls = 0;
        screen_.releases = 0;
        ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
        Frame(c.frames_before_abort);
        screen_.Abort();
        // Long enough for a fade still under way to end, so a screen it wrongly listed again would
        // show up.
        Frame(20);
        EXPECT_FALSE(Listed());
        EXPECT_FALSE(screen_.IsOpen());
        EXPECT_EQ(owner_.calls, 0);
        EXPECT_EQ(screen_.releases, 1);
        // Aborting a closed screen does nothing.
        screen_.Abort();
        EXPECT_EQ(screen_.releases, 1);
    }
}

TEST_F(FullPageScreenTest, TheYesNoBoxTakesTheClicksAndTheHoverOfTheScreenBelow) {
    ASSERT_EQ(screen_.Open(&owner_, &Owner::Done), 1);
    ASSERT_GT(MsUntilFadedIn(33), 0);
    MoveMouseOverScreens(130, 130);  // inside rows 1 and 2: the later row wins
    Frame();
    EXPECT_EQ(screen_.GetHover(), 2);

    game_->GetSettings()[SGameSettings::kConfirm] = 1;
    ASSERT_EQ(app_.GetYesNo().Ask(2), 1);
    Frame();
    EXPECT_EQ(screen_.GetHover(), 0);
    const int clicks = screen_.clicks;
    SendToScreens(platform::WM_LBUTTONDOWN);
    SendToScreens(platform::WM_LBUTTONUP);
    SendToScreens(platform::WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(screen_.clicks, clicks);
    EXPECT_EQ(screen_.Held(), 1);  // the release went to the box alone
    // The right button release would have moved the screen to kLeave had it got past the box.
    EXPECT_EQ(screen_.GetState(), kRun);
}

}  // namespace
