#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "platform/file_system.h"

namespace {

using testing_support::GameScenario;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReadMarksTest : public GameScenario {
  protected:
    // Plays a new game from the start, clicking through `pages` page stops.
    void PlayPages(int pages) {
        StartNewGame();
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
        // The file that did not fit is kept aside before the first overwrite.
        ASSERT_EQ(marks.Save("kidoku.dat"), 1);
        EXPECT_EQ(Contents(saved + ".bak"), bytes);
        EXPECT_EQ(Contents(saved).size(), good.size());  // the marks of these scripts
    }
    EXPECT_NE(Log().find("既読情報が一致しませんので、既読情報を初期化します"), std::string::npos);
}

// A start without a readable script archive knows no scripts: the marks file of the real
// scripts must come through it untouched.
TEST_F(ReadMarksTest, AStartWithoutReadableScriptsLeavesTheMarksFileAlone) {
    StartGame("1<KW>2<KW>x");
    Frame(2);
    game_->EndGame();
    const std::string saved = folder_.Path() + "sys/kidoku.dat";
    const std::string good = Contents(saved);
    const std::string archive = folder_.Path() + "msg.arc";
    const std::string whole_archive = Contents(archive);

    CArcFile missing;
    CKidokuManager none(app_, app_.GetScriptParser());
    EXPECT_EQ(none.Build(missing), 0);
    EXPECT_EQ(none.Load("kidoku.dat"), 1);
    none.Save("kidoku.dat");
    EXPECT_EQ(Contents(saved), good);

    // An archive whose index reads but whose scripts are cut off.
    ASSERT_TRUE(platform::ReplaceFile(archive, whole_archive.substr(0, whole_archive.size() - 4)));
    CKidokuManager cut(app_, app_.GetScriptParser());
    EXPECT_EQ(cut.Build(*app_.GetArchive(core::kScriptArchive)), 0);
    cut.Load("kidoku.dat");
    cut.Save("kidoku.dat");
    EXPECT_EQ(Contents(saved), good);
    EXPECT_FALSE(std::filesystem::exists(saved + ".bak"));
}

// A huge sparse file must not be read into memory, and a named pipe must not block the start.
TEST_F(ReadMarksTest, OversizedOrSpecialFilesAreNotRead) {
    AddScript("main.txt", "1<KW>2<KW>x");
    Install();
    const std::string saved = folder_.Path() + "sys/kidoku.dat";
    std::filesystem::create_directories(folder_.Path() + "sys");
    std::ofstream(saved).close();
    std::filesystem::resize_file(saved, uint64_t{100} << 30);
    CKidokuManager marks(app_, app_.GetScriptParser());
    marks.Build(*app_.GetArchive(core::kScriptArchive));
    EXPECT_EQ(marks.Load("kidoku.dat"), 0);

    std::filesystem::remove(saved);
    ASSERT_EQ(mkfifo(saved.c_str(), 0600), 0);
    EXPECT_EQ(marks.Load("kidoku.dat"), 1);
}

TEST_F(ReadMarksTest, AFileThatCannotBeWrittenIsLogged) {
    AddScript("main.txt", "1<KW>x");
    Install();
    std::ofstream(folder_.Path() + "sys") << "a file where the folder belongs";
    EXPECT_EQ(read_marks_.Save("kidoku.dat"), 0);
    EXPECT_NE(Log().find("既読情報を保存できませんでした"), std::string::npos);
}

}  // namespace
