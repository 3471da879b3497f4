#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"
#include "platform/file_system.h"

namespace {

using testing_support::GameScenario;

class ReadMarksTest : public GameScenario {
  protected:
    // Plays a new game from the start, clicking through `pages` page stops.
    void PlayPages(int pages) {
        game_->Start(nullptr, nullptr);
        Frame(2);
        for (int page = 1; page < pages; ++page) {
            Click();
            Frame(2);
        }
    }
};

TEST_F(ReadMarksTest, EntriesForScriptsWithStopsOrChoices) {
    AddScript("main.txt", "a<KW>b<TW 10>c");
    AddScript("plain.txt", "no stops here");
    AddScript("ver.txt", "<KW>");
    AddScript("choice", "<SltAdd 0,x,text>");
    Install();
    EXPECT_EQ(read_marks_.GetEntryCount(), 2);
    EXPECT_EQ(read_marks_.FindEntry("MAIN.TXT"), 1);  // in the archive's name order
    EXPECT_EQ(read_marks_.FindEntry("choice"), 0);
    EXPECT_EQ(read_marks_.FindEntry("plain.txt"), -1);
    EXPECT_EQ(read_marks_.FindEntry("ver.txt"), -1);
    EXPECT_EQ(read_marks_.CountStops("main.txt", -1), 2);
    ASSERT_EQ(read_marks_.Recount("main.txt", 0), 1);
    read_marks_.NextMessage();
    // A script without an entry leaves the current entry and ordinals as they are.
    EXPECT_EQ(read_marks_.Recount("plain.txt", 5), 0);
    EXPECT_EQ(read_marks_.GetStopOrdinal(), 1);
}

TEST_F(ReadMarksTest, AJumpAfterTheThirdStopMakesTheNextStopTheFourth) {
    StartGame("1<KW>2<KW><SltAdd 0,x,y>3<KW>[here]4<KW>5<KW>");
    ASSERT_EQ(game_->JumpToLabel("here"), 1);
    EXPECT_EQ(read_marks_.GetStopOrdinal(), 3);
    EXPECT_EQ(read_marks_.GetChoiceOrdinal(), 1);
}

TEST_F(ReadMarksTest, SkipStopsAtTheFirstUnreadPage) {
    StartGame("<SystemIcon ON>1<KW>2<KW>3<KW>4<KW>x");
    Frame(2);
    EXPECT_EQ(game_->SetSkipMode(1), 0);  // the next page has never been read
    Click();
    Frame(2);  // pages 1 and 2 are read now
    PlayPages(1);
    ASSERT_EQ(game_->SetSkipMode(1), 1);
    Frame(4);
    EXPECT_EQ(game_->GetSkipMode(), 0);
    EXPECT_EQ(Upcoming(1), "4");  // stands at page 3, the first one not read before
    EXPECT_EQ(game_->GetKeyWait(), 1);
}

TEST_F(ReadMarksTest, SkipRunsOverUnreadPagesWhenTheSettingAllows) {
    StartGame("<SystemIcon ON>1<KW>2<KW>3<KW>4<KW>x");
    game_->GetSettings()[SGameSettings::kSkipUnread] = 1;
    Frame(2);
    ASSERT_EQ(game_->SetSkipMode(1), 1);
    Frame(5);
    EXPECT_EQ(game_->GetSkipMode(), 1);
    EXPECT_EQ(game_->GetReadPosition(), game_->GetScriptState().size);
}

TEST_F(ReadMarksTest, MarksSurviveTheGameAndAGrownScriptStartsUnread) {
    StartGame("1<KW>2<KW>3<KW>x");
    Frame(2);
    Click();
    Frame(2);
    game_->EndGame();
    const std::string saved = folder_.Path() + "sys/kidoku.dat";
    ASSERT_TRUE(platform::IsFileReadable(saved));
    CKidokuManager again(app_, app_.GetScriptParser());
    again.Build(*app_.GetArchive(core::kScriptArchive));
    ASSERT_EQ(again.Load("kidoku.dat"), 1);
    again.Recount("main.txt", 0);
    EXPECT_EQ(again.IsMessageRead(), 1);
    again.NextMessage();
    EXPECT_EQ(again.IsMessageRead(), 1);
    again.NextMessage();
    EXPECT_EQ(again.IsMessageRead(), 0);
    again.NextMessage();
    EXPECT_EQ(again.IsMessageRead(), 0);  // beyond the entry
}

TEST_F(ReadMarksTest, AForeignOrShortFileIsLoggedAndLeavesEverythingUnread) {
    StartGame("1<KW>2<KW>x");
    Frame(2);
    game_->EndGame();
    const std::string saved = folder_.Path() + "sys/kidoku.dat";
    std::ifstream in(saved, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string other_count = good;
    other_count[4] = 2;
    const std::string cases[] = {other_count, good.substr(0, good.size() - 1)};
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(platform::ReplaceFile(saved, bytes));
        CKidokuManager marks(app_, app_.GetScriptParser());
        marks.Build(*app_.GetArchive(core::kScriptArchive));
        EXPECT_EQ(marks.Load("kidoku.dat"), 0);
        marks.Recount("main.txt", 0);
        EXPECT_EQ(marks.IsMessageRead(), 0);
    }
    EXPECT_NE(Log().find("既読情報が一致しませんので、既読情報を初期化します"), std::string::npos);
}

}  // namespace
