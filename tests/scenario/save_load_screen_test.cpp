// The save/load screen over a small game: which file a slot stands for, saving, loading and
// deleting through the yes/no box, the thumbnails and captions it shows, leaving it, and the
// script's "SaveRun".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../effects/transition_fixture.h"
#include "../graphics/png_fixture.h"
#include "../sound/sound_device_fixture.h"
#include "full_screen_fixture.h"
#include "layout_table.h"
#include "platform/file_system.h"
#include "screens/save_load.h"
#include "screens/title.h"
#include "sound_rig.h"

namespace {

using testing_support::FullScreenScenario;
using testing_support::LayoutRect;
using testing_support::SendToScreens;

// Buttons 1..6 down the right edge, the ten page tabs along the top, the eight slots in two
// rows of four.
LayoutRect ButtonRect(int row) {
    return {850, 100 + 40 * (row - 1), 150, 30};
}
LayoutRect TabRect(int page) {
    return {10 + 45 * page, 20, 40, 40};
}
LayoutRect SlotRect(int slot) {
    return {10 + 200 * (slot % 4), 100 + 260 * (slot / 4), 190, 240};
}

std::string SaveLoadLayout() {
    std::vector<LayoutRect> rows;
    for (int row = 1; row <= 6; ++row) {
        rows.push_back(ButtonRect(row));
    }
    for (int page = 0; page < 10; ++page) {
        rows.push_back(TabRect(page));
    }
    rows.push_back({0, 0, 0, 0});  // row 17 is not used
    for (int slot = 0; slot < 8; ++slot) {
        rows.push_back(SlotRect(slot));
    }
    return testing_support::ScrambledLayout(rows);
}

// The channels play into the capture output, so that the title's music really plays.
class SaveLoadScreenTest : protected testing_support::SoundRig, public FullScreenScenario {
  protected:
    // The screen's buttons by row; the tests press no save button (row 1).
    static constexpr int kLoadButton = 2;
    static constexpr int kDeleteButton = 3;
    static constexpr int kQuitButton = 6;

    SaveLoadScreenTest() {
        AddFile(core::kPictureArchive, "bg.png",
                graphics_test::SolidPng(1024, 768, 0, 0, 200, false));
        AddFile(core::kLibraryArchive, "system5-1.lib", SaveLoadLayout());
        // The title's five main items down the middle.
        std::vector<LayoutRect> title_rows;
        for (int item = 1; item <= 5; ++item) {
            title_rows.push_back(TitleItemRect(item));
        }
        AddFile(core::kLibraryArchive, "system4.lib", testing_support::ScrambledLayout(title_rows));
        app_.GetSoundManager().Init(nullptr);
        const std::vector<uint8_t> tune =
            testing_support::MakeWave(2, 44100, std::vector<int16_t>(44100 * 2, 700));
        for (const char* name : {"BGM_27_loop.ogg", "room.wav"}) {
            AddFile(core::kSoundArchive, name, std::string(tune.begin(), tune.end()));
        }
    }

    static LayoutRect TitleItemRect(int item) { return {400, 300 + 60 * (item - 1), 200, 40}; }

    void SetUp() override {
        StartOnScreen(
            "<ImageLoad 0,bg.png,0,0><Update Cross,0><SceneSet 第一章>first<KW>second<KW>third<KW>"
            "end");
        ASSERT_NE(FramesUntil([&] { return Upcoming(6) == "second"; }), -1);
    }

    void ClickRect(const LayoutRect& r) { ClickAt(r.x + r.width / 2, r.y + r.height / 2); }

    // Opens the screen over the game and waits until its fade in has handed it control.
    void OpenOverGame(int mode) {
        ASSERT_EQ(mode == CSaveLoad::kSaveMode ? game_->OpenSaveScreen() : game_->OpenLoadScreen(),
                  1);
        ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen_) != 0; }), -1);
        ASSERT_EQ(screen_.GetState(), CSaveLoad::kRun);
    }

    bool SaveExists(const std::string& name) const {
        return platform::IsFileReadable(folder_.Path() + "save/" + name);
    }

    CDirectDrawSurface& Thumbnail(int slot) {
        return const_cast<CDirectDrawSurface&>(screen_.GetThumbnail(slot));
    }
    int ThumbnailAlpha(int slot, int x, int y) {
        return Thumbnail(slot).GetAlphaMap().GetPixels()[y * CSaveLoad::kThumbnailSize + x];
    }
    // The thumbnail's colour at (x, y) as 0xRRGGBB.
    uint32_t ThumbnailPixel(int slot, int x, int y) {
        CDirectDrawSurface& thumbnail = Thumbnail(slot);
        uint32_t v;
        std::memcpy(&v, thumbnail.Lock() + y * thumbnail.GetPitch() + x * 4, 4);
        thumbnail.Unlock();
        return v & 0xFFFFFF;
    }
    int CaptionAlphaSum(int slot) {
        int sum = 0;
        for (int y = 186; y < 240; ++y) {
            for (int x = 0; x < 240; ++x) {
                sum += ThumbnailAlpha(slot, x, y);
            }
        }
        return sum;
    }

    CSaveLoad& screen_ = app_.GetSaveLoad();
};

TEST_F(SaveLoadScreenTest, SlotThreeOfPageTwoSavesIntoFileNineteen) {
    OpenOverGame(CSaveLoad::kSaveMode);
    ClickRect(TabRect(2));
    ASSERT_EQ(screen_.GetPage(), 2);
    ClickRect(SlotRect(3));
    // An empty slot asks the save question; nothing is written before the answer.
    EXPECT_EQ(screen_.GetPending(), CSaveLoad::kSaveQuestion);
    EXPECT_FALSE(SaveExists("save19.sav"));
    Answer(true);
    EXPECT_TRUE(SaveExists("save19.sav"));
    // The page and slot are the ones the screen opens on next time.
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kLastSavePage], 2);
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kLastSaveSlot], 3);
    EXPECT_EQ(screen_.GetState(), CSaveLoad::kRun) << "saving keeps the screen open";
}

TEST_F(SaveLoadScreenTest, OpensOnTheLastUsedPageAndSlotWithinTheScreensRange) {
    const struct {
        int page, slot;
        int shown_page, shown_slot;
        const char* file;
    } cases[] = {
        {2, 3, 2, 3, "save19.sav"},
        {0, -1, 0, -1, "saveq.sav"},
        {9, 7, 9, 7, "save79.sav"},
        // A damaged settings file names a page and slot the screen does not have.
        {42, -5, 9, -1, "saveq.sav"},
        {-3, 12, 0, 7, "save7.sav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        game_->SetLastSaveSlot(c.page, c.slot);
        OpenOverGame(CSaveLoad::kLoadMode);
        char file[32];
        screen_.GetCurrentFile(file, sizeof file);
        EXPECT_EQ(std::string(file), c.file);
        EXPECT_EQ(screen_.GetPage(), c.shown_page);
        EXPECT_EQ(screen_.GetSlot(), c.shown_slot);
        RightClick();
        ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
    }
}

TEST_F(SaveLoadScreenTest, QuickSlotButtonsActOnTheQuickSave) {
    ASSERT_EQ(game_->SaveGame("saveq.sav"), 1);
    game_->SetLastSaveSlot(4, CSaveLoad::kQuickSlot);
    OpenOverGame(CSaveLoad::kLoadMode);
    ClickRect(ButtonRect(kDeleteButton));
    ASSERT_EQ(screen_.GetPending(), CSaveLoad::kDeleteQuestion);
    Answer(true);
    EXPECT_FALSE(SaveExists("saveq.sav"));
    // With the current file gone, the load and delete buttons ask nothing.
    for (int row : {kLoadButton, kDeleteButton}) {
        ClickRect(ButtonRect(row));
        EXPECT_EQ(app_.GetYesNo().IsShown(), 0) << row;
    }
}

TEST_F(SaveLoadScreenTest, SavedSlotShowsItsThumbnailAndCaptionUntilDeleted) {
    OpenOverGame(CSaveLoad::kSaveMode);
    ClickRect(SlotRect(5));
    Answer(true);
    ASSERT_TRUE(SaveExists("save5.sav"));
    // Opened again, the page is read back from the files.
    RightClick();
    ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
    OpenOverGame(CSaveLoad::kLoadMode);
    EXPECT_EQ(ThumbnailAlpha(5, 100, 100), 255);
    EXPECT_EQ(ThumbnailAlpha(5, 1, 1), 0) << "the frame around the picture stays clear";
    const uint32_t pixel = ThumbnailPixel(5, 100, 100);
    EXPECT_GT(pixel & 0xFF, 150u) << "the saved scene is the blue background ";
    EXPECT_LT((pixel >> 16) & 0xFF, 50u);
    EXPECT_GT(CaptionAlphaSum(5), 0) << "the scene title is drawn under the picture";
    EXPECT_EQ(ThumbnailAlpha(4, 100, 100), 0) << "an empty slot shows nothing";

    ClickRect(SlotRect(5));  // makes slot 5 current (and asks to load it: no)
    Answer(false);
    ClickRect(ButtonRect(kDeleteButton));
    Answer(true);
    EXPECT_FALSE(SaveExists("save5.sav"));
    EXPECT_EQ(ThumbnailAlpha(5, 100, 100), 0) << "the page is drawn again after the delete";
    EXPECT_EQ(CaptionAlphaSum(5), 0);
}

TEST_F(SaveLoadScreenTest, LoadOverTheGameFadesBackToTheLoadedGame) {
    ASSERT_EQ(Upcoming(6), "second");
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    for (int i = 0; i < 3 && Upcoming(5) != "third"; ++i) {
        Click();
        Frame(3);
    }
    ASSERT_EQ(Upcoming(5), "third");
    OpenOverGame(CSaveLoad::kLoadMode);
    ClickRect(SlotRect(0));
    Answer(true);
    EXPECT_EQ(Upcoming(6), "second");
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kLastSaveSlot], 0);
    EXPECT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
    EXPECT_FALSE(app_.GetTaskList().Contains(&screen_));
}

TEST_F(SaveLoadScreenTest, LoadFromTheTitleHandsTheFileToItsOwner) {
    ASSERT_EQ(game_->SaveGame("save3.sav"), 1);
    game_->Suspend(1);  // the title's case: no game runs under the screen
    effects_test::Owner title;
    screen_.Open(CSaveLoad::kLoadMode, &title,
                 static_cast<CGameTask::Callback>(&effects_test::Owner::Done));
    ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen_) != 0; }), -1);
    char file[32] = "x";
    EXPECT_EQ(screen_.GetChosenFile(file, sizeof file), 0);
    EXPECT_EQ(std::string(file), "");
    ClickRect(SlotRect(3));
    Answer(true);
    // No fade back from the title: the screen closes in the next frame.
    EXPECT_EQ(FramesUntil([&] { return title.calls != 0; }, 2), 1);
    EXPECT_FALSE(app_.GetTaskList().Contains(&screen_));
    EXPECT_EQ(screen_.GetChosenFile(file, sizeof file), 1);
    EXPECT_EQ(std::string(file), "save3.sav");
    EXPECT_EQ(Upcoming(6), "second") << "the screen itself loads nothing";
}

TEST_F(SaveLoadScreenTest, TheTitlesLoadItemStartsTheChosenGame) {
    ASSERT_EQ(game_->SaveGame("save2.sav"), 1);  // "second" comes next
    game_->ReturnToTitle();
    CTitle& title = app_.GetTitle();
    game_->PlayScreenSound(1, "room.wav", 1, 0);
    title.Open(1);
    ASSERT_NE(FramesUntil([&] { return title.GetState() == 11; }), -1);
    ASSERT_EQ(game_->IsScreenSoundPlaying(0), 1) << "the title's music";
    ClickRect(TitleItemRect(2));
    ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen_) != 0; }), -1);
    EXPECT_FALSE(app_.GetTaskList().Contains(&title));
    EXPECT_EQ(screen_.GetMode(), CSaveLoad::kLoadMode);
    ClickRect(SlotRect(2));
    Answer(true);
    ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
    EXPECT_EQ(std::string(game_->GetScriptState().name), "main.txt");
    EXPECT_EQ(Upcoming(6), "second") << "the game goes on where it was saved";
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_FALSE(app_.GetTaskList().Contains(&title));
    EXPECT_EQ(game_->IsScreenSoundPlaying(0), 0) << "the title's music ends with the start";
    EXPECT_EQ(game_->IsScreenSoundPlaying(1), 0);
}

// The title button over the game asks the return-to-title question; the screen answers it,
// and a yes ends the screen and the game and opens the title.
TEST_F(SaveLoadScreenTest, TheTitleButtonOverTheGameReturnsToTheTitleOnAYes) {
    constexpr int kTitleButton = 5;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        OpenOverGame(CSaveLoad::kSaveMode);
        ClickRect(ButtonRect(kTitleButton));
        ASSERT_EQ(game_->IsReturnToTitlePending(), 1);
        Answer(yes);
        EXPECT_EQ(game_->IsReturnToTitlePending(), 0);
        EXPECT_EQ(app_.GetTaskList().Contains(&screen_), !yes);
        EXPECT_EQ(app_.GetTitle().IsOpen(), yes);
        EXPECT_FALSE(game_->IsRunning());
        EXPECT_FALSE(SaveExists("save0.sav")) << "the answer is not the screen's to save on";
        if (!yes) {
            RightClick();
            ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
        }
    }
}

TEST_F(SaveLoadScreenTest, RightClickFadesBackToTheGame) {
    OpenOverGame(CSaveLoad::kSaveMode);
    EXPECT_FALSE(game_->IsRunning());
    SendToScreens(platform::WM_RBUTTONDOWN);
    // The release is passed on to the handlers after the screen.
    EXPECT_EQ(SendToScreens(platform::WM_RBUTTONUP), 0);
    Frame();
    // The fade back runs with neither the screen nor the game in the list.
    EXPECT_FALSE(app_.GetTaskList().Contains(&screen_));
    EXPECT_FALSE(game_->IsRunning());
    const int frames = FramesUntil([&] { return game_->IsRunning() != 0; });
    EXPECT_GT(frames, 3);
    EXPECT_LE(frames, kScreenFadeFrames);
    Frame();
    EXPECT_FALSE(app_.GetTaskList().Contains(&screen_));
}

TEST_F(SaveLoadScreenTest, AnAnswerToAnotherQuestionNeverLoads) {
    ASSERT_EQ(game_->SaveGame("save1.sav"), 1);
    game_->OnClick(0);
    Frame(3);
    const std::string before = Upcoming(5);
    OpenOverGame(CSaveLoad::kLoadMode);
    ClickRect(SlotRect(1));
    Answer(false);
    // The quit question asked from the screen is answered yes: that yes is the quit's.
    ClickRect(ButtonRect(kQuitButton));
    ASSERT_EQ(app_.GetQuitState(), 1);
    Answer(true);
    Frame(2);
    EXPECT_EQ(screen_.GetState(), CSaveLoad::kRun);
    EXPECT_EQ(Upcoming(5), before);
    EXPECT_EQ(app_.GetYesNo().TakeAnswer(), script::YesNoBox::kYes) << "left for the quit";
}

using SaveRunTest = FullScreenScenario;

TEST_F(SaveRunTest, OpensOnceTheLayerEffectsSettleAndTheScriptWaitsForIt) {
    AddFile(core::kPictureArchive, "red.png", graphics_test::SolidPng(100, 100, 200, 0, 0, true));
    StartOnScreen("<ImageLoad 1,red.png,0,0><ImageFade 1,10,OFF><SaveRun>after<KW>end");
    CSaveLoad& screen = app_.GetSaveLoad();
    ASSERT_EQ(game_->GetLayerEffectsRunning(), 1);
    EXPECT_TRUE(game_->IsScreenWaiting());
    EXPECT_FALSE(screen.IsOpen());
    Frame(3);
    EXPECT_EQ(Upcoming(5), "after") << "the script stands at its SaveRun";
    ASSERT_NE(FramesUntil([&] { return screen.IsOpen(); }, 20), -1);
    EXPECT_EQ(screen.GetMode(), CSaveLoad::kSaveMode);
    EXPECT_EQ(game_->GetSaveScreenFlag(), 1);
    ASSERT_NE(FramesUntil([&] { return app_.GetTaskList().Contains(&screen) != 0; }), -1);
    RightClick();
    ASSERT_NE(FramesUntil([&] { return game_->IsRunning() != 0; }), -1);
    EXPECT_EQ(game_->GetSaveScreenFlag(), 0);
    Frame(2);
    EXPECT_EQ(Upcoming(3), "end") << "the script goes on after the screen";
}

}  // namespace
