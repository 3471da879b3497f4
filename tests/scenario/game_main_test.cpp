#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/file_system.h"

namespace {

using testing_support::GameScenario;

class PlayTest : public GameScenario {};

TEST_F(PlayTest, PagesStopAndAdvanceOnClick) {
    StartGame("[top]<SystemIcon ON>one<KW>two<KW>three<KW>end");
    Frame();  // SystemIcon stops this frame
    Frame();
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(Upcoming(3), "two");
    Frame(5);  // no click: the page stays
    EXPECT_EQ(Upcoming(3), "two");
    Click();
    Frame();  // the click ends the wait ...
    EXPECT_EQ(game_->GetKeyWait(), 0);
    EXPECT_EQ(Upcoming(3), "two");
    Frame();  // ... and the next frame reads on to the next stop
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(Upcoming(5), "three");
    EXPECT_EQ(game_->GetClickState(), CGameMain::kClickNone);
}

TEST_F(PlayTest, TimedWaitEndsOnTimeAndIgnoresClicks) {
    StartGame("<TW 1000>after<KW>end");
    Frame();
    ASSERT_EQ(Upcoming(5), "after");
    // A click neither cuts the wait short nor carries over to the page after it.
    Click();
    for (int elapsed = kFrameMs; elapsed < 1000; elapsed += kFrameMs) {
        Frame();
        ASSERT_EQ(Upcoming(5), "after") << elapsed;
    }
    Frame();
    EXPECT_EQ(Upcoming(3), "end");
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(game_->GetClickState(), CGameMain::kClickNone);
    Frame(3);
    EXPECT_EQ(Upcoming(3), "end");
}

TEST_F(PlayTest, TimedWaitSurvivesTheClockWrap) {
    StartGame("<TW 1000>after<KW>end");
    clock_.Set(0xFFFFFF00u - kFrameMs);
    Frame();            // the wait starts 256 ms before the millisecond clock wraps
    clock_.Set(0x100);  // 512 ms later, past the wrap
    Frame();
    EXPECT_EQ(Upcoming(5), "after");
    clock_.Set(0x300);  // 1024 ms after the start
    Frame();
    EXPECT_EQ(Upcoming(3), "end");
}

TEST_F(PlayTest, LowerCaseKeyWaitIsAPageStopAndTheLastItemIsNotRun) {
    // "<kw>" stops like "<KW>"; the "<KW>" that ends the text is never carried out.
    StartGame("a<kw>b<KW>");
    Frame();
    EXPECT_EQ(game_->GetKeyWait(), 1);
    Click();
    Frame(3);
    EXPECT_EQ(game_->GetKeyWait(), 0);
    EXPECT_EQ(game_->GetReadPosition(), game_->GetScriptState().size);
}

TEST_F(PlayTest, SkipRunsUnpacedAndEndsAtAClick) {
    StartGame("<SystemIcon ON>1<KW>2<KW>3<KW>4<KW>5<KW>6<KW>end");
    game_->GetSettings()[SGameSettings::kSkipUnread] = 1;  // never read before
    Frame();
    ASSERT_EQ(game_->SetSkipMode(1), 1);
    EXPECT_EQ(app_.GetDraw().GetFrameRate().GetClock().fps, 0u);
    Frame();  // one page a frame, without any click
    EXPECT_EQ(Upcoming(1), "2");
    Frame();
    EXPECT_EQ(Upcoming(1), "3");
    Frame(2);
    EXPECT_EQ(Upcoming(1), "5");
    // Pressing the button ends skip and brings back 30 frames a second.
    game_->OnMessage(nullptr, platform::WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(game_->GetSkipMode(), 0);
    EXPECT_EQ(app_.GetDraw().GetFrameRate().GetClock().fps, 30u);
    Frame(3);
    EXPECT_EQ(Upcoming(1), "5");
}

TEST_F(PlayTest, SkipAndAutoNeedTheSystemButtons) {
    StartGame("one<KW>two<KW>end");
    Frame();
    EXPECT_EQ(game_->SetSkipMode(1), 0);
    EXPECT_EQ(game_->SetAutoMode(1), 0);
    EXPECT_EQ(game_->GetSkipMode(), 0);
    EXPECT_EQ(game_->GetAutoMode(), 0);
}

struct AutoCase {
    int delay_word;  // settings word 55
    int frames;      // frames after the stamp in which the page is still shown
};

class AutoTest : public GameScenario, public testing::WithParamInterface<AutoCase> {};

TEST_P(AutoTest, AdvancesAfterItsDelay) {
    StartGame("<SystemIcon ON>one<KW>two<KW>end<KW>x");
    game_->GetSettings()[SGameSettings::kAutoDelay] = GetParam().delay_word;
    // The whole page at once: the auto delay then counts from the stamp set here.
    game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
    Frame(2);
    ASSERT_EQ(Upcoming(3), "two");
    ASSERT_EQ(game_->SetAutoMode(1), 1);
    Frame(GetParam().frames);
    EXPECT_EQ(Upcoming(3), "two");
    Frame();  // this frame passes the delay, ends the wait and reads on to the next stop
    EXPECT_EQ(Upcoming(3), "end");
}

// Word 8 waits more than 1000 ms: the 30th frame of 33 ms (990 ms) still waits, the 31st
// (1023 ms) goes on. Word 10 goes on in the first frame. Words outside 0..10 count as the
// nearest end of that range: -5 as 0, a wait of 5000 ms.
INSTANTIATE_TEST_SUITE_P(Delays, AutoTest,
                         testing::Values(AutoCase{8, 30}, AutoCase{10, 0}, AutoCase{50, 0},
                                         AutoCase{-5, 151}));

TEST_F(PlayTest, MissingScriptOrLabelIsLoggedAndPlayGoesOn) {
    AddScript("other.txt", "[far]far<KW>end");
    StartGame("<Jump nothere.txt,far>a<KW><Jump nolabel>b<KW><Jump other.txt,far>z");
    Frame();
    EXPECT_EQ(game_->GetScriptState().name, std::string("main.txt"));
    EXPECT_EQ(Upcoming(1), "<");
    EXPECT_NE(Log().find("[nothere.txt]"), std::string::npos);
    Click();
    Frame(2);
    EXPECT_NE(Log().find("[nolabel]"), std::string::npos);
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(Upcoming(3), "<Ju");
    Click();
    Frame(2);
    EXPECT_EQ(game_->GetScriptState().name, std::string("other.txt"));
    EXPECT_EQ(game_->GetKeyWait(), 1);
}

TEST_F(PlayTest, CallAndReturnResumeInTheCallingScript) {
    AddScript("sub.txt", "[entry]inside<KW><Return>x");
    StartGame("<JumpR sub.txt,entry>back<KW>end");
    Frame();
    EXPECT_EQ(game_->GetScriptState().name, std::string("sub.txt"));
    EXPECT_EQ(game_->GetScriptState().call_stack.top, 1);
    Frame(6);  // a character a frame: a click before the page is shown would only show it
    Click();
    Frame(2);
    EXPECT_EQ(game_->GetScriptState().name, std::string("main.txt"));
    EXPECT_EQ(Upcoming(3), "end");
    EXPECT_EQ(game_->GetScriptState().call_stack.top, 0);
}

TEST_F(PlayTest, ACallThatFailsPushesNothing) {
    StartGame("<JumpR nothere.txt,entry><JumpR nolabel>a<KW>end");
    Frame();
    EXPECT_EQ(game_->GetScriptState().call_stack.top, 0);
    EXPECT_EQ(Upcoming(3), "end");
}

TEST_F(PlayTest, ALoopWithoutWaitYieldsEachFrame) {
    StartGame("[loop]<Jump loop>x");
    Frame();  // returns instead of running forever
    EXPECT_NE(Log().find("[main.txt]"), std::string::npos);
    Frame();
    EXPECT_TRUE(game_->IsRunning());
}

TEST_F(PlayTest, SpeakerLineNamesTheSpeaker) {
    StartGame("【案内】\r\nようこそ<KW>end");
    Frame();
    EXPECT_EQ(std::string(game_->GetWindow(0).layout.speaker_name), "案内");
}

TEST_F(PlayTest, NewGameDeletesTheChoiceSave) {
    StartGame("a<KW>b");
    ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "save"));
    std::ofstream(folder_.Path() + "save/save_sel.sav") << "old";
    StartNewGame();
    EXPECT_FALSE(platform::IsFileReadable(folder_.Path() + "save/save_sel.sav"));
}

TEST_F(PlayTest, LetterboxLeftOnLocksNothing) {
    StartGame("<RkoScope ON,ON>a<KW>b");
    Frame();
    EXPECT_EQ(game_->GetLetterboxStrength(), 255);
    // Bars at full strength do not move: the first drawn frame settles the effects.
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
}

TEST(LetterboxTest, SlidesInOverTwentySixFrames) {
    platform::HeadlessWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    CGameApp app;
    CGameMain* game = &app.GetGameMain();
    CDirectDrawSurface target;
    ASSERT_EQ(target.Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    game->SetLetterbox(1, 0);
    auto black_rows = [&](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y) {
            const uint8_t* pixel = target.Lock() + y * target.GetPitch();
            count += pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
            target.Unlock();
        }
        return count;
    };
    for (int frame = 1; frame <= 26; ++frame) {
        target.Clear(255, 255, 255);
        game->DrawLetterbox(&target);
        ASSERT_EQ(game->GetLetterboxStrength(), frame == 26 ? 255 : frame * 10);
    }
    EXPECT_EQ(black_rows(0, 768), 60 + 152);
    EXPECT_EQ(black_rows(600 - 152, 600), 152);
    game->SetLetterbox(0, 1);
    EXPECT_EQ(game->GetLetterboxStrength(), 0);
}

}  // namespace
