// The CG gallery and the scene replay on a small installed game: which entries their lists
// unlock, the picture view, the scenarios they start and where leaving them goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extra_modes_fixture.h"
#include "screens/mode_cg.h"
#include "screens/mode_scene.h"
#include "screens/title.h"
#include "script/variable_manager.h"

namespace {

using testing_support::LayoutPlace;
using testing_support::LayoutTable;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;

constexpr uint32_t kBackground = 0x646464;
constexpr uint32_t kPlaceholder = 0x0000C8;
constexpr uint32_t kUnlocked = 0xC80000;

// Entry e's place in both grids: five columns of 150 x 120.
int EntryX(int e) {
    return 100 + 160 * (e % 5);
}
int EntryY(int e) {
    return 200 + 130 * (e / 5);
}

// Rows 1..3 the page buttons, 4..9 the heroines, 10 back, then `entries` entries, all with
// their state-0 source at their own place.
std::string GalleryLayout(int entries) {
    std::vector<LayoutPlace> rows;
    for (int p = 0; p < 3; ++p) {
        rows.push_back({10, 10 + 40 * p, 80, 30, 0, 0});
    }
    for (int h = 0; h < 6; ++h) {
        rows.push_back({200 + 110 * h, 10, 100, 30, 0, 0});
    }
    rows.push_back({900, 700, 100, 50, 0, 0});
    for (int e = 0; e < entries; ++e) {
        rows.push_back({EntryX(e), EntryY(e), 150, 120, EntryX(e), EntryY(e)});
    }
    return LayoutTable(rows);
}

class GalleryTest : public testing_support::ExtraModesScenario {
  protected:
    GalleryTest() {
        Variables("NUM,g_cg01,0,0,1\r\nNUM,g_cg02,0,0,1\r\nNUM,g_replay,0,0,1\r\n");
        AddFile(core::kLibraryArchive, "system6-1.lib", GalleryLayout(15));
        AddFile(core::kLibraryArchive, "system6-2.lib", GalleryLayout(12));
        for (const char* mode : {"cg", "cinema"}) {
            AddPicture(std::string(mode) + "_bg.png", 1024, 768, kBackground);
            AddPicture(std::string(mode) + "_parts.png", 1024, 1400, kPlaceholder);
        }
        AddPicture("cg_wenna.png", 1024, 768, kUnlocked);
        AddPicture("cg_wennah.png", 1024, 768, kUnlocked);
        AddPicture("cinema_wenn.png", 1024, 768, kUnlocked);
        AddPicture("cinema_etc1.png", 1024, 768, kUnlocked);
        AddPicture("cinema_etc2.png", 1024, 768, kUnlocked);
        AddPicture("ev_a.png", 1024, 768, 0xAAAA00);
        AddPicture("ev_b.png", 1024, 768, 0x00AAAA);
        AddPicture("ev_c.png", 1024, 768, 0xAA00AA);
        // Wider and taller than the screen: its right half and bottom are white.
        graphics_test::PngImage big;
        big.width = 2048;
        big.height = 1536;
        for (int y = 0; y < big.height; ++y) {
            for (int x = 0; x < big.width; ++x) {
                const uint8_t v = x >= 1024 || y >= 768 ? 250 : 20;
                big.rows.insert(big.rows.end(), {v, v, v});
            }
        }
        const std::vector<uint8_t> big_png = graphics_test::WritePng(big);
        AddFile(core::kPictureArchive, "ev_big.png", std::string(big_png.begin(), big_png.end()));
        AddFile(core::kDataArchive, "イベントＣＧリスト.csv",
                "一覧\r\n注\r\n名前\r\nev_a.png\r\nev_b.png\r\nev_c.png\r\nev_big.png\r\n");
        AddFile(core::kDataArchive, "CGリストグループ1.csv",
                "一\r\n二\r\n三\r\n"
                "0,cg_scene.txt,フラグ,g_cg01\r\n"
                "1,三枚,ＣＳＶ参照,ev_a.png,ev_b.png,ev_c.png\r\n"
                "2,全部そろい,ＣＳＶ参照,ev_a.png,ev_b.png\r\n"
                "3,×空き,フラグ,g_cg02\r\n"
                "4,大きな絵,ＣＳＶ参照,ev_big.png\r\n"
                "【二ページ目\r\n"
                "0,cg_scene.txt,フラグ,g_cg02\r\n");
        // Heroine 1: more entry lines than a page holds, then a page of one entry with more
        // names than an entry keeps.
        std::string crowded = "一\r\n二\r\n三\r\n";
        for (int e = 0; e < 17; ++e) {
            crowded += "x,場面";
            crowded += std::to_string(e);
            crowded += ",フラグ,g_cg01\r\n";
        }
        crowded += "【\r\nx,次の頁,ＣＳＶ参照";
        for (int n = 0; n < 70; ++n) {
            crowded += ",ev";
            crowded += std::to_string(n);
            crowded += ".png";
        }
        AddFile(core::kDataArchive, "CGリストグループ2.csv", crowded + "\r\n");
        AddFile(core::kDataArchive, "回想リストグループ1.csv",
                "一\r\n二\r\n三\r\n0,replay.txt,フラグ,g_replay\r\n1,replay.txt,フラグ,g_cg02\r\n");
        AddFile(core::kDataArchive, "回想リストグループ6.csv",
                "一\r\n二\r\n三\r\n0,replay.txt,フラグ,g_replay\r\n【\r\n0,last.txt,フラグ,g_"
                "replay\r\n");
        AddScript("cg_scene.txt", "絵の場面。<KW><TitleReturn>");
        AddScript("replay.txt", "回想の場面。<KW><TitleReturn>");
        AddScript("last.txt", "最後の場面。<KW><TitleReturn>");
    }

    void SetUp() override { InstallOnScreen(); }

    // The gallery opened from the title's extra page, shown once its fade in has ended.
    void OpenGalleryFromTitle() {
        title_.Open(2);
        ASSERT_TRUE(RunUntil([&] { return title_.GetState() == 11; }));
        ClickAt(kTitleRowX + 5, TitleRowY(6) + 5);
        ASSERT_TRUE(RunUntil([&] { return Shown(cg_); }));
        Frame();
    }
    void Set(const char* variable) { app_.GetVariableManager().SetValue(variable, 1, 0); }
    uint32_t EntryPixel(int e) { return ScreenPixel(EntryX(e) + 75, EntryY(e) + 60); }
    void ClickEntry(int e) { ClickAt(EntryX(e) + 75, EntryY(e) + 60); }
    // Frames until the view has faded in, then the colour at the screen's centre.
    uint32_t ViewAfterFade() {
        Frame(12);
        return ScreenPixel(512, 384);
    }

    CTitle& title_ = app_.GetTitle();
    CModeCg& cg_ = app_.GetModeCg();
    CModeScene& scene_ = app_.GetModeScene();
};

// Flag entries unlock by any of their variables, picture entries by any picture seen, "全部"
// entries only by all of them; "×" places stay empty whatever unlocks them.
TEST_F(GalleryTest, EntriesUnlockByVariablesAndPicturesSeen) {
    const struct {
        const char* variable;
        const char* seen;
        std::vector<uint32_t> entries;  // entries 0..4
    } cases[] = {
        {nullptr, nullptr, {kPlaceholder, kPlaceholder, kPlaceholder, kBackground, kPlaceholder}},
        {"g_cg01", "ev_b.png", {kUnlocked, kUnlocked, kPlaceholder, kBackground, kPlaceholder}},
        {"g_cg02", "ev_a.png", {kUnlocked, kUnlocked, kUnlocked, kBackground, kPlaceholder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen != nullptr ? c.seen : "none");
        if (c.variable != nullptr) {
            Set(c.variable);
            game_->MarkCgSeen(c.seen);
        }
        OpenGalleryFromTitle();
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(EntryPixel(e), c.entries[e]) << "entry " << e;
        }
        cg_.Abort();
        Frame();
    }
}

// The view walks only through the seen pictures of an entry and returns to the page after the
// last; a "全部" entry shows all of its pictures in order.
TEST_F(GalleryTest, PictureWalkShowsOnlySeenPictures) {
    game_->MarkCgSeen("ev_b.png");
    OpenGalleryFromTitle();
    ClickEntry(1);
    EXPECT_EQ(cg_.GetState(), CModeCg::kImageView);
    EXPECT_EQ(ViewAfterFade(), 0x00AAAAu);
    ClickAt(512, 384);
    EXPECT_TRUE(RunUntil([&] { return Shown(cg_); }));
    Frame();
    EXPECT_EQ(EntryPixel(1), kUnlocked);

    game_->MarkCgSeen("ev_a.png");
    cg_.Abort();
    Frame();
    OpenGalleryFromTitle();
    ClickEntry(2);
    EXPECT_EQ(ViewAfterFade(), 0xAAAA00u);
    ClickAt(512, 384);
    EXPECT_EQ(ViewAfterFade(), 0x00AAAAu);
    // A right click goes from the view back to the page, not out of the gallery.
    SendToScreens(platform::WM_RBUTTONUP);
    EXPECT_TRUE(RunUntil([&] { return Shown(cg_); }));
}

// A picture larger than the screen follows the mouse, one pixel a frame faster each frame up
// to twenty, until the mouse at the right and bottom edges shows its right and bottom parts.
TEST_F(GalleryTest, PictureLargerThanTheScreenScrollsAfterTheMouse) {
    game_->MarkCgSeen("ev_big.png");
    OpenGalleryFromTitle();
    ClickEntry(4);
    ViewAfterFade();
    ASSERT_EQ(cg_.GetView().GetWidth(), 2048);
    ASSERT_EQ(cg_.GetScrollX(), 0);
    MoveMouseOverScreens(1023, 767);
    std::vector<int> steps;
    for (int i = 0; i < 24; ++i) {
        const int before = cg_.GetScrollX();
        Frame();
        steps.push_back(cg_.GetScrollX() - before);
    }
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(steps[22], 20);
    EXPECT_TRUE(RunUntil([&] { return cg_.GetScrollX() == 1023 && cg_.GetScrollY() == 767; }));
    EXPECT_EQ(ScreenPixel(10, 10), 0xFAFAFAu);
}

// A flag entry starts its scenario in scene mode 1 without bringing the title back over it;
// the scenario's return opens the gallery again, and leaving that opens the title's extra page.
TEST_F(GalleryTest, FlagEntryPlaysItsSceneAndComesBackToTheGallery) {
    Set("g_cg01");
    OpenGalleryFromTitle();
    ClickEntry(0);
    Frame(30);
    EXPECT_FALSE(Listed(&cg_));
    EXPECT_FALSE(Listed(&title_));
    EXPECT_EQ(game_->GetSceneMode(), 1);
    EXPECT_EQ(std::string(game_->GetScriptState().name), "cg_scene.txt");
    EXPECT_TRUE(game_->IsRunning());

    game_->ReturnToTitle();
    ASSERT_TRUE(RunUntil([&] { return Shown(cg_); }));
    EXPECT_EQ(cg_.GetOwner(), nullptr);
    // The gallery's song, on the channel it checks, plays once: the return from a picture
    // does not start it again.
    EXPECT_TRUE(Plays(0, "song01.ogg"));
    EXPECT_FALSE(ScreenChannel(1).IsPlaying());
    ClickAt(900 + 5, 700 + 5);
    ASSERT_TRUE(RunUntil([&] { return Listed(&title_); }));
    EXPECT_FALSE(Listed(&cg_));
    EXPECT_EQ(title_.IsExtraPage(), 1);
    EXPECT_FALSE(Plays(0, "song01.ogg"));
}

// Leaving the gallery opened from the title resumes the title, whose music played on.
TEST_F(GalleryTest, LeavingTheGalleryResumesTheTitle) {
    game_->PlayScreenSound(0, "BGM_27_loop.ogg", 1, 0);
    OpenGalleryFromTitle();
    EXPECT_FALSE(Listed(&title_));
    EXPECT_TRUE(Plays(0, "BGM_27_loop.ogg"));
    SendToScreens(platform::WM_RBUTTONUP);
    ASSERT_TRUE(RunUntil([&] { return Listed(&title_); }));
    EXPECT_FALSE(Listed(&cg_));
    EXPECT_EQ(title_.IsExtraPage(), 1);
    EXPECT_TRUE(Plays(0, "BGM_27_loop.ogg"));
}

// A missing list leaves every place of the grid a locked placeholder, and none plays.
TEST_F(GalleryTest, MissingListShowsOnlyPlaceholders) {
    Set("g_cg01");
    OpenGalleryFromTitle();
    ClickAt(200 + 110 * 2 + 5, 15);  // heroine 2 has no list
    Frame();
    EXPECT_EQ(cg_.GetHeroine(), 2);
    for (int e = 0; e < CModeCg::kEntries; ++e) {
        EXPECT_EQ(EntryPixel(e), kPlaceholder) << "entry " << e;
    }
    ClickEntry(0);
    Frame(3);
    EXPECT_TRUE(Listed(&cg_));
    EXPECT_FALSE(game_->IsRunning());
}

// A page holds 15 entries: further entry lines of that page are skipped, never written into
// the next page, which still begins after its "【" line; an entry keeps 64 names.
TEST_F(GalleryTest, EntryLinesBeyondAPageAreSkipped) {
    OpenGalleryFromTitle();
    ClickAt(200 + 110 * 1 + 5, 15);  // heroine 1
    ASSERT_EQ(cg_.GetHeroine(), 1);
    const CModeCg::List& read = cg_.GetList();
    EXPECT_STREQ(read.pages[0][14].title, "場面14");
    EXPECT_STREQ(read.pages[1][0].title, "次の頁");
    EXPECT_EQ(read.pages[1][0].kind, screens::kPictureEntry);
    EXPECT_STREQ(read.pages[1][0].names[63], "ev63.png");
    EXPECT_STREQ(read.pages[1][1].title, "");
}

// The replay starts its scene in scene mode 2; the return brings it back on the page last
// shown, its fade in ends the scene mode, and leaving it opens the title's extra page with the
// title's music looping.
TEST_F(GalleryTest, ReplayComesBackOnThePageLastShown) {
    Set("g_replay");
    scene_.Open(nullptr, nullptr, 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(scene_); }));
    EXPECT_TRUE(Plays(0, "BGM_27_loop.ogg"));
    EXPECT_EQ(ScreenChannel(0).GetLoop(), 1);
    ClickAt(200 + 110 * 5 + 5, 15);  // heroine 5: two pages
    ClickAt(15, 10 + 40 + 5);        // its second page
    EXPECT_EQ(scene_.GetPage(), 1);
    EXPECT_EQ(EntryPixel(0), kUnlocked);
    ClickEntry(0);
    Frame(30);
    EXPECT_EQ(game_->GetSceneMode(), 2);
    EXPECT_EQ(std::string(game_->GetScriptState().name), "last.txt");
    EXPECT_FALSE(Listed(&scene_));

    game_->ReturnToTitle();
    ASSERT_TRUE(RunUntil([&] { return Shown(scene_); }));
    EXPECT_EQ(scene_.GetHeroine(), 5);
    EXPECT_EQ(scene_.GetPage(), 1);
    EXPECT_EQ(game_->GetSceneMode(), 0);
    SendToScreens(platform::WM_RBUTTONUP);
    ASSERT_TRUE(RunUntil([&] { return Listed(&title_); }));
    EXPECT_EQ(title_.IsExtraPage(), 1);
}

// Heroine 0 of the replay has one page: its second page button is neither drawn nor acts.
TEST_F(GalleryTest, ReplayPageButtonsFollowTheHeroinesPageCount) {
    scene_.Open(nullptr, nullptr, 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(scene_); }));
    ClickAt(15, 10 + 40 + 5);
    EXPECT_EQ(scene_.GetPage(), 0);
    EXPECT_EQ(ScreenPixel(15, 55), kBackground);
    EXPECT_NE(ScreenPixel(15, 15), kBackground);
}

}  // namespace
