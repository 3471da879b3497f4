// The music room and the collection on a small installed game: playing, stopping and looping
// tracks, a scenario track and its return, leaving to the title; the collection's count, its
// background and its scroll thumb.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "extra_modes_fixture.h"
#include "screens/mode_remix.h"
#include "screens/mode_sound.h"
#include "screens/title.h"
#include "script/variable_manager.h"

namespace {

using testing_support::LayoutPlace;
using testing_support::LayoutTable;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;

// Music room rows 1..5 down the left, the 28 track rows in two columns to the right.
LayoutPlace MusicRow(int row) {
    if (row <= CModeSound::kBackRow) {
        return {20, 40 * row, 100, 30, 0, 0};
    }
    const int k = row - CModeSound::kFirstTrackRow;
    return {200 + 300 * (k / 14), 20 + 40 * (k % 14), 250, 30, 0, 0};
}

class MusicRoomTest : public testing_support::ExtraModesScenario {
  protected:
    MusicRoomTest() {
        std::vector<LayoutPlace> rows;
        for (int row = 1; row < CModeSound::kRowBound; ++row) {
            rows.push_back(MusicRow(row));
        }
        AddFile(core::kLibraryArchive, "system6-3.lib", LayoutTable(rows));
        std::string list = "一覧,1\r\n説明\r\n";
        for (const char* track : {"one.ogg", "two.ogg", "music_scene.txt", "clip.mpg", "noext"}) {
            list += std::string("x,") + track + "\r\n";
        }
        AddFile(core::kDataArchive, "サウンドリスト.csv", list);
        AddSound("one.ogg", 3000);
        AddSound("two.ogg", 3000);
        AddScript("music_scene.txt", "曲の場面。<KW><TitleReturn>");
        // The collection: rows 1 up, 2 down, 3 and 4 leave, 5 and 6 the bonus scenarios.
        AddFile(core::kLibraryArchive, "system6-4.lib",
                LayoutTable({{520, 60, 40, 30, 0, 0},
                             {520, 560, 40, 30, 0, 0},
                             {600, 500, 80, 30, 0, 0},
                             {700, 500, 80, 30, 0, 0},
                             {600, 400, 80, 30, 0, 0},
                             {700, 400, 80, 30, 0, 0}}));
        std::string items;
        for (int n = 1; n <= CModeRemix::kItems; ++n) {
            char line[40];
            std::snprintf(line, sizeof line, "NUM,g_ts%03d,0,0,1\r\n", n);
            items += line;
        }
        Variables(items);
        AddScript("sp1.txt", "特典の場面。<KW><TitleReturn>");
    }

    void SetUp() override { InstallOnScreen(); }

    void OpenRoom() {
        room_.Open(nullptr, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Shown(room_); }));
    }
    void ClickRow(int row) {
        const LayoutPlace place = MusicRow(row);
        ClickAt(place.x + 5, place.y + 5);
    }
    void ClickTrack(int k) { ClickRow(CModeSound::kFirstTrackRow + k); }
    void Find(int count) {
        for (int n = 1; n <= count; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "g_ts%03d", n);
            app_.GetVariableManager().SetValue(name, 1, 0);
        }
    }

    CModeSound& room_ = app_.GetModeSound();
    CModeRemix& collection_ = app_.GetModeRemix();
    CTitle& title_ = app_.GetTitle();
};

// A click on the playing track stops it, the next plays it from the start, another track
// switches to it; the title's music fades out when the room opens.
TEST_F(MusicRoomTest, ClickingThePlayingTrackStopsItAndTheNextClickPlaysItAgain) {
    game_->PlayScreenSound(0, "BGM_27_loop.ogg", 1, 0);
    OpenRoom();
    EXPECT_TRUE(ScreenChannel(0).IsFading());
    ClickTrack(0);
    EXPECT_TRUE(Plays(1, "one.ogg"));
    ClickTrack(0);
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
    ClickTrack(0);
    EXPECT_TRUE(Plays(1, "one.ogg"));
    ClickTrack(1);
    EXPECT_EQ(room_.GetCurrentTrack(), 1);
    EXPECT_TRUE(Plays(1, "two.ogg"));
    ClickRow(CModeSound::kStopRow);
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
    // A track without a name's extension, or beyond the rows, plays nothing.
    ClickTrack(4);
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
}

// The loop flag is taken by the next track started, not by the one playing.
TEST_F(MusicRoomTest, LoopFlagAffectsTheNextTrackOnly) {
    OpenRoom();
    ClickTrack(0);
    ASSERT_EQ(ScreenChannel(1).GetLoop(), 0);
    ClickRow(CModeSound::kLoopRow);
    EXPECT_EQ(room_.GetLoop(), 1);
    EXPECT_EQ(ScreenChannel(1).GetLoop(), 0);
    ClickTrack(1);
    EXPECT_EQ(ScreenChannel(1).GetLoop(), 1);
}

// A scenario track starts scene mode 3; its return to the title opens the music room again,
// whose fade in ends the scene mode.
TEST_F(MusicRoomTest, ScenarioTrackPlaysInSceneModeThreeAndReturnsToTheRoom) {
    OpenRoom();
    ClickTrack(1);
    ClickTrack(2);
    Frame(30);
    EXPECT_FALSE(Listed(&room_));
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
    EXPECT_EQ(game_->GetSceneMode(), 3);
    EXPECT_EQ(std::string(game_->GetScriptState().name), "music_scene.txt");
    game_->ReturnToTitle();
    EXPECT_TRUE(RunUntil([&] { return Shown(room_); }));
    EXPECT_EQ(game_->GetSceneMode(), 0);
    EXPECT_FALSE(Listed(&title_));
}

// Leaving stops the room's music and restarts the title's, looping, on the title's extra page.
TEST_F(MusicRoomTest, LeavingRestartsTheTitleMusic) {
    OpenRoom();
    ClickTrack(0);
    SendToScreens(platform::WM_RBUTTONUP);
    ASSERT_TRUE(RunUntil([&] { return Listed(&title_); }));
    EXPECT_FALSE(Listed(&room_));
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
    EXPECT_TRUE(Plays(0, "BGM_27_loop.ogg"));
    EXPECT_EQ(ScreenChannel(0).GetLoop(), 1);
    EXPECT_EQ(title_.IsExtraPage(), 1);
}

// The background follows the number of items found, range by range.
TEST_F(MusicRoomTest, CollectionBackgroundFollowsTheNumberFound) {
    const struct {
        int found;
        const char* background;
    } cases[] = {{0, "system01rilka0-12.bmp"},    {12, "system01rilka0-12.bmp"},
                 {13, "system01tovae13-24.bmp"},  {49, "system01belten37-49.bmp"},
                 {50, "system01belten50.bmp"},    {51, "system01ysa51-62.bmp"},
                 {99, "system01belten87-99.bmp"}, {100, "system01fullcomp.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        EXPECT_STREQ(CModeRemix::BackgroundFor(c.found), c.background);
    }
    Find(50);
    collection_.Open(nullptr, nullptr, 1);
    EXPECT_EQ(collection_.GetFound(), 50);
    collection_.Abort();
}

// The arrows move the list a row at a time and its thumb with it (the last row puts the
// thumb at its end); dragging the thumb moves the list, and its release is no click.
TEST_F(MusicRoomTest, CollectionThumbFollowsTheListAndTheDrag) {
    collection_.Open(nullptr, nullptr, 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(collection_); }));
    for (int i = 0; i < 20; ++i) {
        ClickAt(525, 565);
    }
    EXPECT_EQ(collection_.GetPosition(), CModeRemix::kLastPosition);
    EXPECT_EQ(collection_.GetThumb(), CModeRemix::kLastThumb);
    ClickAt(525, 65);
    EXPECT_EQ(collection_.GetPosition(), 15);
    EXPECT_EQ(collection_.GetThumb(), 15 * CModeRemix::kThumbStep);

    // Press on the thumb, drag it to the top over the up arrow, release there.
    MoveMouseOverScreens(490, collection_.GetThumb() + 80);
    Frame();
    SendToScreens(platform::WM_LBUTTONDOWN);
    Frame();
    MoveMouseOverScreens(525, 65);
    Frame();
    EXPECT_EQ(collection_.GetThumb(), 0);
    EXPECT_EQ(collection_.GetPosition(), 0);
    MoveMouseOverScreens(490, 76 + 4 + 100);
    Frame();
    EXPECT_EQ(collection_.GetThumb(), 100);
    EXPECT_EQ(collection_.GetPosition(), 100 / CModeRemix::kThumbStep);
    SendToScreens(platform::WM_LBUTTONUP);
    Frame(2);
    EXPECT_EQ(collection_.GetPosition(), 3);
    EXPECT_TRUE(Listed(&collection_));
}

// The first bonus scenario needs fifty items: it starts in scene mode 4, and its return opens
// the collection again where its list was.
TEST_F(MusicRoomTest, CollectionBonusNeedsFiftyItemsAndReturnsToTheCollection) {
    Find(49);
    collection_.Open(nullptr, nullptr, 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(collection_); }));
    ClickAt(525, 565);
    ClickAt(605, 405);
    EXPECT_TRUE(Listed(&collection_));
    collection_.Abort();
    Frame();

    Find(50);
    collection_.Open(nullptr, nullptr, 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(collection_); }));
    EXPECT_EQ(collection_.GetPosition(), 1);
    ClickAt(605, 405);
    Frame(30);
    EXPECT_EQ(game_->GetSceneMode(), 4);
    EXPECT_EQ(std::string(game_->GetScriptState().name), "sp1.txt");
    game_->ReturnToTitle();
    EXPECT_TRUE(RunUntil([&] { return Shown(collection_); }));
    EXPECT_EQ(collection_.GetPosition(), 1);
}

}  // namespace
