// The title screen on a small installed game: the opening, the menu, its keys and its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archive_slots.h"
#include "game_fixture.h"
#include "layout_table.h"
#include "screen_input.h"
#include "screens/title.h"
#include "script/variable_manager.h"

namespace {

using testing_support::GameScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;
using testing_support::TapKey;

// Rows 1..9 at 100 + 50 (k - 1) down the screen, 200 x 40 each; rows 10..16 empty.
std::string TitleLayout() {
    std::vector<testing_support::LayoutRect> rows;
    for (int k = 1; k <= 16; ++k) {
        rows.push_back(k <= 9 ? testing_support::LayoutRect{300, 100 + 50 * (k - 1), 200, 40}
                              : testing_support::LayoutRect{300, 0, 200, 0});
    }
    return testing_support::ScrambledLayout(rows);
}

class TitleTest : public GameScenario {
  protected:
    void SetUp() override {
        CTitle::ResetOpeningPicturesShown();
        AddFile(core::kDataArchive, "variable.csv",
                "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,g_extra,0,0,1\r\n");
        AddFile(core::kLibraryArchive, "system4.lib", TitleLayout());
        AddScript("main.txt", "[start]first page<Wait>");
        Install();
        ASSERT_EQ(app_.GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                         kSurfaceFormat8888),
                  0);
    }

    // The states the title passes through (while it runs) until the menu, frame by frame.
    std::vector<int> StatesUntilMenu(int limit = 2000) {
        std::vector<int> states;
        for (int frames = 0; frames < limit && title_.GetState() != 11; ++frames) {
            Frame();
            if (states.empty() || states.back() != title_.GetState()) {
                states.push_back(title_.GetState());
            }
        }
        return states;
    }

    CTitle& title_ = app_.GetTitle();
};

TEST_F(TitleTest, OpeningShowsItsPicturesOnceAndThenTheMenu) {
    title_.Open(0);
    EXPECT_EQ(StatesUntilMenu(), (std::vector<int>{0, 3, 4, 2, 1, 6, 7, 9, 11}));
    EXPECT_EQ(CTitle::GetOpeningPicturesShown(), 3);
    // A second opening shows the brand and the notice again, not the opening pictures.
    title_.Finish();
    Frame();  // the finished title leaves the list
    title_.Open(0);
    EXPECT_EQ(StatesUntilMenu(), (std::vector<int>{0, 3, 4, 2, 1, 6, 7, 9, 11}));
    EXPECT_EQ(CTitle::GetOpeningPicturesShown(), 3);
}

TEST_F(TitleTest, TheFiveSecondWaitsHoldTheBrandAndAClickEndsAWait) {
    title_.Open(0);
    for (int i = 0; i < 200 && title_.GetState() != 2; ++i) {
        Frame();
    }
    ASSERT_EQ(title_.GetState(), 2) << "the brand's wait never began";
    const uint32_t began = clock_.NowMs();
    while (title_.GetState() == 2 && clock_.NowMs() - began < 10000) {
        Frame();
    }
    // The wait ends after 4845 ms, in the frame that reaches it.
    EXPECT_GE(clock_.NowMs() - began, 4845u);
    EXPECT_LT(clock_.NowMs() - began, 4845u + 2 * kFrameMs);
    // The notice's wait (state 6 from its start): a click ends it at once.
    for (int i = 0; i < 200 && title_.GetState() != 6; ++i) {
        Frame();
    }
    ASSERT_TRUE(app_.GetTaskList().Contains(&app_.GetTimeWait()));
    SendToScreens(platform::WM_LBUTTONUP);
    Frame();
    EXPECT_FALSE(app_.GetTaskList().Contains(&app_.GetTimeWait()));
}

TEST_F(TitleTest, ExtraItemIsHiddenAndSkippedByTheKeysUnlessUnlocked) {
    const struct {
        int extra;
        std::vector<int> downs;
    } cases[] = {{0, {1, 2, 3, 1}}, {1, {1, 2, 3, 4, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        app_.GetVariableManager().SetValue("g_extra", c.extra, 0);
        title_.Open(1);
        StatesUntilMenu();
        for (int expected : c.downs) {
            TapKey(platform::VK_DOWN);
            EXPECT_EQ(title_.GetHover(), expected);
        }
        MoveMouseOverScreens(310, 100 + 50 * 3 + 5);  // over row 4
        Frame();
        EXPECT_EQ(title_.GetHover(), c.extra == 1 ? 4 : 0);
        title_.Finish();
        Frame();
    }
}

TEST_F(TitleTest, NewGameStartsTheFirstScriptAndFinishesTheTitle) {
    title_.Open(1);
    StatesUntilMenu();
    MoveMouseOverScreens(310, 105);
    Frame();
    ASSERT_EQ(title_.GetHover(), 1);
    SendToScreens(platform::WM_LBUTTONDOWN);
    SendToScreens(platform::WM_LBUTTONUP);
    Frame(kFadeFrameLimit);  // the game's start fades in
    EXPECT_FALSE(app_.GetTaskList().Contains(&title_));
    EXPECT_TRUE(game_->IsRunning());
    EXPECT_EQ(std::string(game_->GetScriptState().name), "main.txt");
}

TEST_F(TitleTest, QuitAsksTheQuestionAndARightClickLeavesTheExtraPage) {
    app_.GetVariableManager().SetValue("g_extra", 1, 0);
    title_.Open(2);
    StatesUntilMenu();
    EXPECT_EQ(title_.IsExtraPage(), 1);
    SendToScreens(platform::WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(title_.IsExtraPage(), 0);
    MoveMouseOverScreens(310, 100 + 50 * 4 + 5);  // quit
    Frame(2);
    ASSERT_EQ(title_.GetHover(), 5);
    SendToScreens(platform::WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(app_.GetQuitState(), 1);
    EXPECT_EQ(app_.GetYesNo().IsShown(), 1);
}

}  // namespace
