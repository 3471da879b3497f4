// Save files played through the game: a game saved and loaded stands where it was, and a file
// that is not whole changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "platform/file_system.h"
#include "platform/local_time.h"
#include "script/save_file.h"
#include "script/variable_manager.h"

namespace {

using testing_support::GameScenario;

// The offset of the first byte in which the two differ; npos when they are equal.
size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && a.size() == b.size() ? std::string::npos
                                                 : static_cast<size_t>(at - a.begin());
}

class SaveGameTest : public GameScenario {
  protected:
    SaveGameTest() {
        AddFile(core::kDataArchive, "variable.csv",
                "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,flag,0,0,100\r\n"
                "NUM,G_seen,0,0,9\r\nSTR,DATE,\r\n");
    }

    std::string SavePath(const std::string& name) const { return folder_.Path() + "save/" + name; }
    std::string ReadSave(const std::string& name) const {
        std::ifstream in(SavePath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteSave(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "save"));
        ASSERT_TRUE(platform::ReplaceFile(SavePath(name), bytes));
    }

    platform::FixedLocalTime time_{platform::LocalTime{2026, 3, 1, 0, 12, 30, 15, 1}};
    platform::ScopedLocalTime use_time_{time_};
    static constexpr char kScript[] = "<SystemIcon ON><Mov flag,7>one<KW>two<KW>three<KW>end<KW>x";
};

TEST_F(SaveGameTest, LoadedGameWaitsAtItsPageAndSavesTheSameBytes) {
    StartGame(kScript);
    Frame(3);
    Click();
    Frame(3);
    ASSERT_EQ(Upcoming(3), "two");
    ASSERT_EQ(game_->GetKeyWait(), 1);
    CVariableManager& variables = app_.GetVariableManager();
    variables.SetValue("G_seen", 5, 0);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    const std::string first = ReadSave("save0.sav");
    ASSERT_EQ(first.size(), script::SaveFileSize(10, 5, 3, 1));
    // Seconds, minutes, hours, day, month from 0, years from 1900, weekday, day of the year
    // from 0, summer time.
    int32_t time[script::kSaveTimeWords] = {};
    std::memcpy(time, first.data() + script::save_offset::kTime, sizeof time);
    EXPECT_THAT(time, testing::ElementsAre(15, 30, 12, 1, 2, 126, 0, 59, 1));

    // Play on, then come back.
    Click();
    Frame(3);
    ASSERT_EQ(Upcoming(3), "thr");
    variables.SetValue("G_seen", 8, 0);
    variables.SetValue("flag", 99, 0);
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
    EXPECT_EQ(Upcoming(3), "two");
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(variables.GetValue("flag"), 7);
    EXPECT_EQ(variables.GetValue("G_seen"), 8);  // globals are not a save's
    Frame(3);
    EXPECT_EQ(Upcoming(3), "two");  // no click, no page turn

    variables.SetValue("G_seen", 5, 0);
    ASSERT_EQ(game_->SaveGame("save1.sav"), 1);
    EXPECT_EQ(FirstDifference(ReadSave("save1.sav"), first), std::string::npos);
}

TEST_F(SaveGameTest, DamagedFilesLeaveTheGameAsItWas) {
    StartGame(kScript);
    Frame(3);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    const std::string good = ReadSave("save0.sav");
    Click();
    Frame(3);
    const int position = game_->GetReadPosition();
    app_.GetVariableManager().SetValue("flag", 55, 0);

    std::string wrong_script = good;
    std::memcpy(wrong_script.data() + script::save_offset::kScriptName, "gone.txt", 9);
    std::string past_the_end = good;
    const int32_t far = 1 << 30;
    std::memcpy(past_the_end.data() + script::save_offset::kReadPosition, &far, 4);
    for (const std::string& bad : {good.substr(0, 1000), good.substr(0, good.size() - 1),
                                   std::string(), wrong_script, past_the_end}) {
        WriteSave("bad.sav", bad);
        EXPECT_EQ(game_->LoadGame("bad.sav"), 0);
        EXPECT_EQ(game_->GetReadPosition(), position);
        EXPECT_EQ(app_.GetVariableManager().GetValue("flag"), 55);
    }
    EXPECT_EQ(game_->LoadGame("missing.sav"), 0);
    EXPECT_EQ(game_->GetReadPosition(), position);
}

TEST_F(SaveGameTest, OtherLoadsDeleteTheChoiceSaveAndItsOwnLoadKeepsIt) {
    StartGame(kScript);
    Frame(3);
    ASSERT_EQ(game_->SaveGame("save_sel.sav"), 1);
    ASSERT_EQ(game_->SaveGame("saveq.sav"), 1);
    EXPECT_EQ(game_->LoadChoiceSave(), 1);
    EXPECT_EQ(game_->SaveFileExists("save_sel.sav"), 1);
    EXPECT_EQ(game_->LoadQuickSave(), 1);
    EXPECT_EQ(game_->SaveFileExists("save_sel.sav"), 0);
    EXPECT_EQ(game_->SaveFileExists("saveq.sav"), 1);
}

// A new game deletes an old choice save; each choice writes one, which loads with the choice
// open and no key wait; outside the story a choice writes none.
TEST_F(SaveGameTest, EachChoiceWritesTheChoiceSaveThatLoadsWithTheChoiceOpen) {
    WriteSave("save_sel.sav", "an old game's");
    StartGame(
        "<Mov flag,1>page<KW><SltAdd 0,one,一つ目><SltAdd 1,two,二つ目><SltRun>"
        "[one]いち<KW>[two]にの<KW>end");
    Frame(30);  // the page fully shown
    EXPECT_EQ(game_->SaveFileExists("save_sel.sav"), 0);
    Click();
    Frame(3);
    ASSERT_EQ(game_->IsChoosing(), 1);
    const std::string at_choice = ReadSave("save_sel.sav");
    ASSERT_EQ(at_choice.size(), script::SaveFileSize(10, 5, 3, 1));
    ASSERT_EQ(game_->JumpTo("two", ""), 1);
    app_.GetVariableManager().SetValue("flag", 40, 0);
    ASSERT_EQ(game_->LoadChoiceSave(), 1);
    EXPECT_EQ(game_->IsChoosing(), 1);
    EXPECT_EQ(game_->GetKeyWait(), 0);
    EXPECT_EQ(app_.GetVariableManager().GetValue("flag"), 1);
    EXPECT_EQ(game_->SaveFileExists("save_sel.sav"), 1);

    game_->DeleteSaveFile("save_sel.sav");
    game_->SetSceneMode(2);
    game_->ExecCommand("<SltRun>");
    EXPECT_EQ(game_->SaveFileExists("save_sel.sav"), 0);
}

// The title's load starts the game from the file; a file that cannot be loaded starts the
// story afresh.
TEST_F(SaveGameTest, AGameStartedFromAFileStandsWhereItWasSaved) {
    StartGame(kScript);
    Frame(3);
    Click();
    Frame(3);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    const int position = game_->GetReadPosition();
    game_->ReturnToTitle();
    Frame();
    game_->Start(nullptr, "save0.sav");
    EXPECT_EQ(game_->GetReadPosition(), position);
    EXPECT_EQ(game_->GetKeyWait(), 1);
    // The saved game had shown the bar, so skip may be switched on.
    game_->GetSettings()[SGameSettings::kSkipUnread] = 1;
    game_->SetSkipMode(1);
    EXPECT_EQ(game_->GetSkipMode(), 1);
    game_->ReturnToTitle();
    Frame();
    game_->Start(nullptr, "missing.sav");
    EXPECT_EQ(game_->GetReadPosition(), 0);
    EXPECT_EQ(game_->GetSkipMode(), 0);
    game_->SetSkipMode(1);
    EXPECT_EQ(game_->GetSkipMode(), 0);
}

// The quick load action loads "saveq.sav" and fades the scene in over the screen, the game
// waiting outside the task list until the fade is over; without a quick save nothing moves.
TEST_F(SaveGameTest, TheQuickLoadActionFadesTheLoadedGameIn) {
    StartGame(kScript);
    Frame(3);
    ASSERT_EQ(app_.DoAction(10, 0), 1);
    EXPECT_TRUE(game_->IsRunning());
    ASSERT_EQ(game_->SaveGame("saveq.sav"), 1);
    const int position = game_->GetReadPosition();
    Frame(30);  // the page fully shown
    Click();
    Frame(3);
    ASSERT_NE(game_->GetReadPosition(), position);
    ASSERT_EQ(app_.DoAction(10, 0), 1);
    EXPECT_EQ(game_->GetReadPosition(), position);
    Frame();
    EXPECT_FALSE(game_->IsRunning());
    Frame(kFadeFrameLimit);
    EXPECT_TRUE(game_->IsRunning());
    EXPECT_EQ(game_->GetKeyWait(), 1);
}

// A file may grow to half a save only: the write fails half way, the save answers 0, and the
// old file is there as it was, with no temporary file left beside it.
TEST_F(SaveGameTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    StartGame(kScript);
    Frame(3);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    const std::string old = ReadSave("save0.sav");
    app_.GetVariableManager().SetValue("flag", 60, 0);
    rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit half = limit;
    half.rlim_cur = old.size() / 2;
    // Past the limit a write fails with EFBIG instead of the signal ending the process.
    const sighandler_t was = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
    const int saved = game_->SaveGame("save0.sav");
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, was);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(FirstDifference(ReadSave("save0.sav"), old), std::string::npos);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() + "save")) {
        EXPECT_EQ(entry.path().filename(), "save0.sav");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A save killed before its rename leaves its temporary file; the next save clears those and
// leaves every other file of the folder.
TEST_F(SaveGameTest, TheNextSaveClearsWhatAKilledSaveLeft) {
    StartGame(kScript);
    Frame(3);
    WriteSave("save0.sav", "old");
    WriteSave("save0.sav.q7x2k9m1.tmp", "torn");
    WriteSave("notes.txt", "mine");
    ASSERT_EQ(game_->SaveGame("save1.sav"), 1);
    EXPECT_FALSE(std::filesystem::exists(SavePath("save0.sav.q7x2k9m1.tmp")));
    EXPECT_EQ(ReadSave("save0.sav"), "old");
    EXPECT_EQ(ReadSave("notes.txt"), "mine");
}

TEST_F(SaveGameTest, OutsideTheStoryNothingIsSavedOrLoaded) {
    StartGame(kScript);
    Frame(3);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    game_->SetSceneMode(1);
    EXPECT_EQ(game_->SaveGame("save1.sav"), 0);
    EXPECT_EQ(game_->SaveFileExists("save1.sav"), 0);
    EXPECT_EQ(game_->LoadGame("save0.sav"), 0);
    EXPECT_EQ(game_->LoadQuickSave(), 0);
}

TEST_F(SaveGameTest, OnlyBareNamesInTheSaveFolder) {
    StartGame(kScript);
    Frame(3);
    EXPECT_EQ(game_->SaveGame("../escape.sav"), 0);
    EXPECT_FALSE(platform::IsFileReadable(folder_.Path() + "escape.sav"));
    EXPECT_EQ(game_->SaveGame(""), 0);
    EXPECT_EQ(game_->LoadGame("../save/save0.sav"), 0);
}

}  // namespace
