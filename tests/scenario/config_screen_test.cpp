// The configuration screen over a small game: its items and the volume grid edit the settings
// at once, the window-mode word follows the screen it gets, and closing fades back and writes
// the settings file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../effects/transition_fixture.h"
#include "full_screen_fixture.h"
#include "layout_table.h"
#include "platform/file_system.h"
#include "platform/headless/headless_window_system.h"
#include "screens/config.h"
#include "screens/title.h"

namespace {

using testing_support::FullScreenScenario;
using testing_support::LayoutRect;

// Items 1..48 in a grid of eight columns below the volume grid.
LayoutRect ItemRect(int item) {
    return {500 + 60 * ((item - 1) % 8), 450 + 35 * ((item - 1) / 8), 50, 30};
}

std::string ConfigLayout() {
    std::vector<LayoutRect> rows;
    for (int item = 1; item <= 48; ++item) {
        rows.push_back(ItemRect(item));
    }
    return testing_support::ScrambledLayout(rows);
}

class ConfigScreenTest : public FullScreenScenario {
  protected:
    ConfigScreenTest() { AddFile(core::kLibraryArchive, "system3-1.lib", ConfigLayout()); }

    void SetUp() override { StartOnScreen("first<KW>second<KW>end"); }

    void OpenOverGame() {
        ASSERT_EQ(game_->OpenConfig(), 1);
        ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen_) != 0; }), -1);
        ASSERT_EQ(screen_.GetState(), CConfig::kRun);
    }
    void ClickItem(int item) {
        const LayoutRect r = ItemRect(item);
        ClickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void ClickVolume(int row, int step) {
        int x = 0;
        int y = 0;
        CConfig::VolumeButtonAt(row, step, &x, &y);
        ClickAt(x + 20, y + 20);
    }
    int Word(int word) const { return game_->GetSettings()[word]; }
    std::string OptionPath() const { return folder_.Path() + "sys/option.dat"; }

    CConfig& screen_ = app_.GetConfig();
};

TEST_F(ConfigScreenTest, ThirdVoiceVolumeButtonSetsEveryVoiceToFive) {
    OpenOverGame();
    ClickVolume(3, 2);
    EXPECT_EQ(Word(17), 5);
    for (int word = 27; word <= 40; ++word) {
        EXPECT_EQ(Word(word), 5) << word;
    }
    // The other rows keep their levels; the master row sets only its own word.
    EXPECT_EQ(Word(15), 9);
    ClickVolume(0, 0);
    EXPECT_EQ(Word(15), 0);
    EXPECT_EQ(Word(27), 5);
}

TEST_F(ConfigScreenTest, EachClickEditsTheSettingsAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> before;  // settings words set before opening
        int item;
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {"auto request", {{23, 1}}, 4, {{24, 1}, {23, 0}}},
        {"skip request", {{24, 1}}, 6, {{23, 1}, {24, 0}}},
        {"skip unread too", {}, 9, {{7, 1}}},
        {"effects off", {}, 15, {{6, 1}}},
        {"confirmations off", {}, 19, {{22, 0}}},
        {"text speed", {}, 46, {{13, 4}}},
        {"master mute", {}, 24, {{9, 1}}},
        {"unmuting a voice lifts the master and the voice mute",
         {{41, 1}, {9, 1}, {11, 1}},
         30,
         {{41, 0}, {9, 0}, {11, 0}}},
        {"muting a voice leaves the others", {{9, 1}}, 31, {{42, 1}, {9, 1}}},
        {"sound defaults",
         {{9, 1}, {16, 2}, {30, 0}, {50, 1}, {13, 2}},
         44,
         {{9, 0}, {16, 8}, {30, 9}, {50, 0}, {13, 2}}},
        {"speed defaults",
         {{13, 2}, {14, 0}, {55, 3}, {16, 2}},
         23,
         {{13, 8}, {14, 8}, {55, 8}, {16, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_->SetDefaultSettings();
        for (const auto& [word, value] : c.before) {
            game_->GetSettings()[word] = value;
        }
        OpenOverGame();
        ClickItem(c.item);
        for (const auto& [word, value] : c.after) {
            EXPECT_EQ(Word(word), value) << "word " << word;
            EXPECT_EQ(screen_.GetWord(word), value) << "copy of word " << word;
        }
        screen_.Abort();
        game_->OnScreenReturn();
        Frame();
    }
}

TEST_F(ConfigScreenTest, WindowOnADesktopOfTheGamesSizeStaysFullScreenAndSaysSo) {
    platform::HeadlessWindowSystem desktop({1024, 768});
    platform::ScopedWindowSystem use_desktop(desktop);
    ASSERT_EQ(app_.GetDraw().IsFullscreen(), 0);
    OpenOverGame();
    ClickItem(12);  // a window is asked for, but the desktop has no room for one
    EXPECT_EQ(app_.GetDraw().IsFullscreen(), 1);
    EXPECT_EQ(Word(5), 0) << "the settings must not claim a window";
    EXPECT_EQ(screen_.GetWord(5), 0);
}

TEST_F(ConfigScreenTest, RightClickFadesBackAndClosingWritesTheSettings) {
    platform::RemoveFile(OptionPath());
    OpenOverGame();
    ClickItem(45);  // text speed 2
    EXPECT_FALSE(platform::IsFileReadable(OptionPath())) << "nothing is written before closing";
    RightClick();
    Frame();
    EXPECT_FALSE(game_->IsRunning()) << "the fade back runs first";
    const int frames = FramesUntil([&] { return game_->IsRunning() != 0; });
    EXPECT_GT(frames, 3);
    EXPECT_LE(frames, kScreenFadeFrames);
    ASSERT_TRUE(platform::IsFileReadable(OptionPath()));
    game_->GetSettings()[13] = 9;
    ASSERT_EQ(game_->LoadSystemData("option.dat"), 1);
    EXPECT_EQ(Word(13), 2);
}

// The title item over the game asks the return-to-title question; the screen answers it,
// and a yes ends the screen and the game and opens the title.
TEST_F(ConfigScreenTest, TheTitleItemOverTheGameReturnsToTheTitleOnAYes) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        OpenOverGame();
        ClickItem(20);
        ASSERT_EQ(game_->IsReturnToTitlePending(), 1);
        Answer(yes);
        EXPECT_EQ(game_->IsReturnToTitlePending(), 0);
        EXPECT_EQ(screen_.IsOpen(), !yes);
        EXPECT_EQ(app_.GetTitle().IsOpen(), yes);
        EXPECT_FALSE(game_->IsRunning());
        if (!yes) {
            RightClick();
            ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
        }
    }
}

TEST_F(ConfigScreenTest, FromTheTitleBackClosesAtOnceAndStillWritesTheSettings) {
    platform::RemoveFile(OptionPath());
    game_->Suspend(1);
    effects_test::Owner title;
    ASSERT_EQ(screen_.Open(&title, static_cast<CGameTask::Callback>(&effects_test::Owner::Done)),
              1);
    ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen_) != 0; }), -1);
    EXPECT_EQ(screen_.Open(&title, nullptr), 0) << "an open screen refuses a second opening";
    ClickItem(22);  // back
    // No fade back: the screen closes in the frame after it leaves.
    EXPECT_NE(FramesUntil([&] { return title.calls != 0; }, 2), -1);
    EXPECT_TRUE(platform::IsFileReadable(OptionPath()));
}

}  // namespace
