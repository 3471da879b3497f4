// The per-game tables read from the data archive: speaker names, image aliases, highlights
// and icons.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "graphics/text_renderer.h"
#include "script/image_alias_table.h"
#include "script/message_text.h"
#include "script/name_list.h"

namespace {

using testing_support::GameScenario;

// Each test adds its tables first and only then calls Install or StartGame, so the archive already
// holds them when a loader looks.
class GameTablesTest : public GameScenario {
  protected:
    void AddTable(const std::string& name, const std::string& text) {
        AddFile(core::kDataArchive, name, text);
    }
    // Numbers the lines from 0, so a count of 205 with prefix "n" ends at n204. Tests use it to
    // run past a table's row limit.
    static std::string Rows(const std::string& prefix, int count, const std::string& rest) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += prefix + std::to_string(i) + rest + "\r\n";
        }
        return text;
    }
};

TEST_F(GameTablesTest, SpeakerNamesMatchByteForByte) {
    // The first line is a header and gives no row, so these four lines load as three. The plate's
    // position and size come from the fifth to eighth columns.
    AddTable("name.csv",
             "name,a,b,c,x,y,w,h\r\n"
             "Aoi,1,2,3,10,20,192,57\r\n"
             "葵,,,,0,57,,\r\n"
             "aoi,0,0,0,99,99,99,99\r\n");
    Install();
    CNameList names(app_);
    EXPECT_EQ(names.Load("name.csv"), 1);
    ASSERT_EQ(names.GetCount(), 3);
    const SNameRow* aoi = names.Find("Aoi");
    ASSERT_NE(aoi, nullptr);
    EXPECT_EQ(aoi->values[0], 1);
    EXPECT_EQ(aoi->PlateX(), 10);
    EXPECT_EQ(aoi->PlateY(), 20);
    EXPECT_EQ(aoi->PlateWidth(), 192);
    EXPECT_EQ(aoi->PlateHeight(), 57);
    const SNameRow* kanji = names.Find("葵");
    ASSERT_NE(kanji, nullptr);
    EXPECT_EQ(kanji->PlateY(), 57);
    EXPECT_EQ(kanji->PlateWidth(), 0);  // empty fields read as 0
    EXPECT_EQ(names.Find("aoi")->PlateX(), 99);
    EXPECT_EQ(names.Find("AOI"), nullptr);  // another case is another speaker
    EXPECT_EQ(names.Find("Ao"), nullptr);
}

TEST_F(GameTablesTest, SpeakerNamesStopAtTheirLimitsAndAMissingListIsEmpty) {
    // The rows run from n0 to n204 and loading stops at the limit. Since n199 is the last one
    // found, 200 rows fit.
    AddTable("name.csv", "header\r\n" + Rows("n", 205, ",0,0,0,1,2,3,4") +
                             "a-name-of-more-than-thirty-one-bytes,0\r\n");
    Install();
    CNameList names(app_);
    names.Load("name.csv");
    EXPECT_EQ(names.GetCount(), CNameList::kMaxRows);
    EXPECT_NE(names.Find("n199"), nullptr);
    EXPECT_EQ(names.Find("n200"), nullptr);
    // A missing speaker list still answers 1, unlike the alias table's Load, and the rows of the
    // earlier list are dropped.
    EXPECT_EQ(names.Load("missing.csv"), 1);
    EXPECT_EQ(names.GetCount(), 0);
    EXPECT_EQ(names.Find("n0"), nullptr);
}

TEST_F(GameTablesTest, ImageAliasesTakeOnlyFieldsThatAreThere) {
    AddTable("省略.csv",
             "alias,note,picture,overlay,x,y\r\n"
             "bg1,ignored,背景1.png,光.png,12,-34\r\n"
             ",note,kept.png,,7,\r\n"
             "\r\n" +
                 Rows("r", 300, ",,p.png,,,"));
    Install();
    CImageAliasTable aliases(app_);
    EXPECT_EQ(aliases.Load("省略.csv"), 1);
    // Every line counts as a row, the empty one too; the 301st is ignored.
    EXPECT_EQ(aliases.GetCount(), CImageAliasTable::kMaxRows);
    const SImageAlias* bg = aliases.Find("bg1");
    ASSERT_NE(bg, nullptr);
    EXPECT_STREQ(bg->picture, "背景1.png");
    EXPECT_STREQ(bg->overlay, "光.png");
    EXPECT_EQ(bg->overlay_x, 12);
    EXPECT_EQ(bg->overlay_y, -34);
    // An empty alias leaves the alias empty whilst the other fields are taken.
    const SImageAlias* unnamed = aliases.Find("");
    // The blank line is a row with an empty alias too, so the lookup must return the earlier of
    // the two for the picture to be there.
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->picture, "kept.png");
    EXPECT_EQ(unnamed->overlay_x, 7);
    // Three rows stand before r0: bg1, the unnamed one and the blank one. That makes r296 the
    // 300th row and r297 the first beyond the limit.
    EXPECT_NE(aliases.Find("r296"), nullptr);
    EXPECT_EQ(aliases.Find("r297"), nullptr);
    EXPECT_EQ(aliases.Find("BG1"), nullptr);

    // A missing table answers 0 and leaves no aliases from the load before.
    EXPECT_EQ(aliases.Load("none.csv"), 0);
    EXPECT_EQ(aliases.GetCount(), 0);
}

TEST_F(GameTablesTest, HighlightsMatchIgnoringCaseAndHaveNoHeader) {
    // With no header to skip, the first line must already be found as data.
    AddTable("highlight.csv", "CG01.png,light01.png\r\nev_02.PNG,light02.png\r\n");
    StartGame("<KW>");
    ASSERT_EQ(game_->LoadHighlightTable("highlight.csv"), 1);
    char overlay[32];
    ASSERT_EQ(game_->FindHighlight("cg01.PNG", overlay, sizeof overlay), 1);
    EXPECT_STREQ(overlay, "light01.png");
    ASSERT_EQ(game_->FindHighlight("EV_02.png", overlay, sizeof overlay), 1);
    EXPECT_STREQ(overlay, "light02.png");
    EXPECT_EQ(game_->FindHighlight("cg03.png", overlay, sizeof overlay), 0);
    // Loading an absent table forgets the old pairs, so a name that matched above no longer does.
    game_->LoadHighlightTable("absent.csv");
    EXPECT_EQ(game_->FindHighlight("CG01.png", overlay, sizeof overlay), 0);
}

TEST_F(GameTablesTest, IconListFindsNamesExactlyUpToItsRows) {
    // The added rows number themselves from 0 again. Index 1 still gives big.png below, so an
    // icon's index is its position in the list, not its first column.
    AddTable("iconlist.csv", "no,name,file\r\n0,heart,heart.png\r\n1,Heart,big.png\r\n" +
                                 Rows("", 120, ",i,icon.png"));
    Install();
    CTextRenderer renderer;
    CMessageText text(app_, renderer);
    text.Init();
    EXPECT_EQ(text.GetIconCount(), CMessageText::kMaxIcons);
    EXPECT_EQ(text.FindIcon("heart"), 0);
    EXPECT_EQ(text.FindIcon("Heart"), 1);
    EXPECT_EQ(text.FindIcon("HEART"), -1);
    char file[260];
    ASSERT_EQ(text.GetIconFile(1, file, sizeof file), 1);
    EXPECT_STREQ(file, "big.png");
    // An index past the last row empties the buffer as well as answering 0, so big.png from the
    // call before does not linger.
    EXPECT_EQ(text.GetIconFile(100, file, sizeof file), 0);
    EXPECT_STREQ(file, "");
}

}  // namespace
