// Save files played through the game: a game saved and loaded stands where it was, and a file
// that is not whole changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

    platform::FixedLocalTime time_{platform::LocalTime{2026, 3, 1, 0, 12, 30, 15}};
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
    int32_t hour = 0;
    std::memcpy(&hour, first.data() + script::save_offset::kTime + 8, 4);
    EXPECT_EQ(hour, 12);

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
