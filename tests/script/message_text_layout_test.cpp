// The message text layout checked by cell kinds, lines and positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "graphics/text_renderer.h"
#include "script/message_text.h"

namespace {

std::string Repeat(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += character;
    }
    return text;
}

class MessageTextLayoutTest : public testing::Test {
  protected:
    SMessageLayout& Layout() { return *layout_; }
    const SMessageCell& Cell(int i) const { return layout_->cells[i]; }
    std::string TextOf(int i) const { return Cell(i).text; }
    // The cells of a line that show a character.
    int CharactersOnLine(int line) const {
        int count = 0;
        for (int i = 0; i < layout_->cell_count; ++i) {
            count += Cell(i).line == line && Cell(i).kind <= 1 && Cell(i).text[0] != '\0';
        }
        return count;
    }
    void Add(const std::string& text) { text_.AddText(Layout(), text.c_str(), kMaxCells); }

    CGameApp app_;
    CTextRenderer renderer_;
    CMessageText text_{app_, renderer_};
    std::unique_ptr<SMessageLayout> layout_ = std::make_unique<SMessageLayout>();
};

TEST_F(MessageTextLayoutTest, ThirtyFullWidthCharactersFillALineAndContinuedLinesHoldTwentyNine) {
    Add(Repeat("あ", 31));
    ASSERT_EQ(Layout().cell_count, 33);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Cell(i).line, 0) << i;
        EXPECT_EQ(Cell(i).x, i * 22) << i;
    }
    EXPECT_EQ(Cell(30).kind, 2);  // the automatic break
    EXPECT_EQ(Layout().line_ends[0], 31);
    // The character after the break leaves an empty cell of no size before itself.
    EXPECT_EQ(Cell(31).kind, 0);
    EXPECT_EQ(Cell(31).size, 0);
    EXPECT_EQ(TextOf(31), "");
    EXPECT_EQ(TextOf(32), "あ");
    EXPECT_EQ(Cell(32).line, 1);
    EXPECT_EQ(Cell(32).x, 0);
    EXPECT_EQ(Cell(32).y, 22);

    Add(Repeat("い", 40));
    EXPECT_EQ(CharactersOnLine(1), 29);
    EXPECT_EQ(CharactersOnLine(2), 1 + 40 - 29);
}

TEST_F(MessageTextLayoutTest, ALineStartForbiddenCharacterStaysOnTheFullLine) {
    Add(Repeat("あ", 30) + "。" + "い");
    EXPECT_EQ(TextOf(30), "。");
    EXPECT_EQ(Cell(30).line, 0);
    EXPECT_EQ(Cell(30).x, 30 * 22);
    EXPECT_EQ(Cell(31).kind, 2);
    EXPECT_EQ(Cell(33).line, 1);
    EXPECT_EQ(TextOf(33), "い");
}

TEST_F(MessageTextLayoutTest, BracketsMoveAcrossBreaks) {
    struct Case {
        const char* name;
        std::string text;
        int cell;  // where the bracket ends up
        const char* bracket;
        int line;
        int x;
    };
    const Case cases[] = {
        // An opening bracket written last before an automatic break begins the next line.
        {"opening before automatic break", Repeat("あ", 29) + "「い", 30, "「", 1, 0},
        // An opening bracket before a script line break.
        {"opening before script break", "あい「\r\nう", 3, "「", 1, 0},
        // A closing bracket written first after a script line break ends the line before.
        {"closing after script break", "あいう\r\n」え", 3, "」", 0, 66},
    };
    for (const Case& c : cases) {
        text_.ClearLayout(Layout());
        Add(c.text);
        EXPECT_EQ(TextOf(c.cell), c.bracket) << c.name;
        EXPECT_EQ(Cell(c.cell).line, c.line) << c.name;
        EXPECT_EQ(Cell(c.cell).x, c.x) << c.name;
    }
    // The break before the moved opening bracket closes its line where the bracket stood.
    text_.ClearLayout(Layout());
    Add(Repeat("あ", 29) + "「い");
    EXPECT_EQ(Cell(29).kind, 2);
    EXPECT_EQ(Layout().line_ends[0], 30);
}

TEST_F(MessageTextLayoutTest, AScriptBreakAfterAnAutomaticBreakIsSwallowed) {
    // Right at the automatic break: swallowed, and the next line has room for two more.
    Add(Repeat("あ", 30) + "\r\n" + Repeat("い", 33));
    EXPECT_EQ(Cell(30).kind, 2);
    EXPECT_EQ(Cell(31).kind, 3);
    EXPECT_EQ(CharactersOnLine(1), 32);
    EXPECT_EQ(CharactersOnLine(2), 1);

    // Later in the same text run: still swallowed, the text runs on in its line.
    text_.ClearLayout(Layout());
    Add(Repeat("あ", 31) + "い\r\nう");
    const int last = Layout().cell_count - 1;
    EXPECT_EQ(TextOf(last), "う");
    EXPECT_EQ(Cell(last - 1).kind, 3);
    EXPECT_EQ(Cell(last).line, 1);

    // A new text run starts without the break flag: its line break is a real one.
    text_.ClearLayout(Layout());
    Add(Repeat("あ", 31));
    Add("い\r\nう");
    EXPECT_EQ(Cell(Layout().cell_count - 1).line, 2);
}

TEST_F(MessageTextLayoutTest, SingleByteCharactersCountHalf) {
    Add(Repeat("a", 60) + "b");
    EXPECT_EQ(Cell(59).x, 59 * 11);
    EXPECT_EQ(Cell(59).line, 0);
    EXPECT_EQ(Cell(60).kind, 2);
    EXPECT_EQ(TextOf(61), "b");
    EXPECT_EQ(Cell(61).line, 1);
}

TEST_F(MessageTextLayoutTest, TheTableNeverGrowsPastItsCells) {
    // A break made at the very last cell has no cell left for its character.
    Layout().cell_count = kMaxCells - 1;
    Layout().line_length = 30.0f;
    EXPECT_EQ(text_.AddText(Layout(), "あ", kMaxCells), 0);
    EXPECT_EQ(Layout().cell_count, kMaxCells);
    EXPECT_EQ(Cell(kMaxCells - 1).kind, 2);
    EXPECT_EQ(Layout().line_length, 0.0f);

    text_.ClearLayout(Layout());
    EXPECT_EQ(text_.AddText(Layout(), Repeat("あ", 500).c_str(), kMaxCells), 0);
    EXPECT_EQ(Layout().cell_count, kMaxCells);
    EXPECT_EQ(text_.AddIcon(Layout(), "x"), 0);
    EXPECT_EQ(text_.AddText(Layout(), "a", kMaxCells), 0);
    EXPECT_EQ(Layout().cell_count, kMaxCells);

    // More than 20 lines: the cells still lay out below, without line data.
    text_.ClearLayout(Layout());
    Add(Repeat("a\r\n", 30) + "b");
    const int last = Layout().cell_count - 1;
    EXPECT_EQ(Cell(last).line, 30);
    EXPECT_EQ(text_.GetCellPos(Layout(), last).y, 30 * 22 + 14 * 31);
}

TEST_F(MessageTextLayoutTest, CellPositionsFollowSpacingAlignmentAndOffsets) {
    Add("あいうえおかきくけこ\r\nさ");
    EXPECT_EQ(text_.GetCellPos(Layout(), 0).x, 0);
    EXPECT_EQ(text_.GetCellPos(Layout(), 0).y, 14);  // line gap 4 and ruby line 10
    EXPECT_EQ(text_.GetCellPos(Layout(), 11).y, 22 + 28);

    text_.SetBox(1, 800, 400);
    EXPECT_EQ(text_.GetCellPos(Layout(), 0).x, (800 - 220) / 2);
    EXPECT_EQ(text_.GetCellPos(Layout(), 11).x, (800 - 22) / 2);
    text_.SetAlign(2);
    EXPECT_EQ(text_.GetCellPos(Layout(), 9).x, 800 - 220 + 9 * 22);

    text_.SetAlign(0);
    text_.SetTextOffset(30, 20);
    EXPECT_EQ(text_.GetCellPos(Layout(), 1).x, 52);
    EXPECT_EQ(text_.GetCellPos(Layout(), 1).y, 34);

    // A smaller character sits on the line's bottom.
    text_.SetTextOffset(0, 0);
    text_.ClearLayout(Layout());
    Add("あ");
    text_.SetSize(12);
    Add("い");
    EXPECT_EQ(text_.GetCellPos(Layout(), 1).y, 14 + 10);
}

TEST_F(MessageTextLayoutTest, VerticalWritingStartsWithTheRightmostColumn) {
    text_.SetVertical(1);
    EXPECT_EQ(renderer_.GetEscapement(), 2700);
    Add("あい\r\nう");
    const SCellPos first = text_.GetCellPos(Layout(), 0);
    EXPECT_EQ(first.x, 800 - 14 - 22);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(text_.GetCellPos(Layout(), 1).y, 22);
    const SCellPos next = text_.GetCellPos(Layout(), 3);
    EXPECT_EQ(next.x, 800 - (22 + 28) - 22);
    EXPECT_EQ(next.y, 0);
    // Centred in vertical writing: in the box's height.
    text_.SetBox(1, 800, 400);
    EXPECT_EQ(text_.GetCellPos(Layout(), 0).y, (400 - 44) / 2);
    text_.SetVertical(0);
    EXPECT_EQ(renderer_.GetEscapement(), 0);
}

TEST_F(MessageTextLayoutTest, RubyIsCentredOverItsBaseText) {
    Add("あ");
    text_.AddTextWithRuby(Layout(), "漢字", kMaxCells, "かんじ");
    ASSERT_EQ(Layout().ruby_count, 1);
    const SRubyEntry& ruby = Layout().ruby[0];
    EXPECT_EQ(ruby.first_cell, 1);
    EXPECT_EQ(ruby.last_cell, 2);
    EXPECT_EQ(ruby.x, 22);
    // 44 pixels of base text, 6 bytes of reading at 5 pixels each.
    const SCellPos first = text_.GetRubyCharPos(Layout(), 0, 0);
    EXPECT_EQ(first.x, 22 + 22 - 15);
    EXPECT_EQ(first.y, 14 - 10);
    EXPECT_EQ(text_.GetRubyCharPos(Layout(), 0, 4).x, 22 + 22 + 20 - 15);

    text_.SetVertical(1);
    const SCellPos vertical = text_.GetRubyCharPos(Layout(), 0, 0);
    EXPECT_EQ(vertical.x, 800 - 14 - 22 + 22);
    EXPECT_EQ(vertical.y, 22 + 7);
    text_.SetVertical(0);

    for (int i = 1; i < kMaxRuby; ++i) {
        EXPECT_EQ(text_.AddRuby(Layout(), 0, 0, "a"), 1);
    }
    EXPECT_EQ(text_.AddRuby(Layout(), 0, 0, "a"), 0);
    EXPECT_EQ(Layout().ruby_count, kMaxRuby);
}

TEST_F(MessageTextLayoutTest, LinksAreHitOnTheirCellsEdgesIncluded) {
    Add("あい");
    text_.BeginLink(Layout(), 3, -1);
    Add("うえ");
    text_.EndLink(Layout(), 3, -1);
    text_.SetLinkName(Layout(), 3, "next");
    EXPECT_EQ(Layout().links[3].first_cell, 2);
    EXPECT_EQ(Layout().links[3].end_cell, 4);
    EXPECT_STREQ(text_.GetLink(Layout(), 3)->name, "next");
    EXPECT_EQ(text_.GetLink(Layout(), kMaxLinks), nullptr);
    EXPECT_EQ(text_.BeginLink(Layout(), kMaxLinks, 0), 0);
    // Window at (100, 500): the cells of the link span x 144..188, y 514..536.
    EXPECT_EQ(text_.HitTestLink(Layout(), 144, 514, 100, 500), 3);
    EXPECT_EQ(text_.HitTestLink(Layout(), 188, 536, 100, 500), 3);
    EXPECT_EQ(text_.HitTestLink(Layout(), 143, 520, 100, 500), -1);
    EXPECT_EQ(text_.HitTestLink(Layout(), 150, 537, 100, 500), -1);
}

TEST_F(MessageTextLayoutTest, FadesAndTheWholeReveal) {
    text_.AddTextWithRuby(Layout(), "漢字", kMaxCells, "かんじ");
    EXPECT_EQ(text_.IsFullyRevealed(Layout()), 0);
    EXPECT_EQ(text_.SetCellFade(Layout(), 0, 1), 1);
    EXPECT_EQ(Layout().ruby[0].fade, 1);
    EXPECT_EQ(text_.SetCellFade(Layout(), 2, 1), 0);
    EXPECT_EQ(text_.SetCellFade(Layout(), -1, 1), 0);
    EXPECT_EQ(text_.RevealAll(Layout()), 1);
    EXPECT_EQ(text_.RevealAll(Layout()), 0);
    EXPECT_EQ(text_.IsFullyRevealed(Layout()), 1);
    text_.ClearLayout(Layout());
    EXPECT_EQ(text_.IsFullyRevealed(Layout()), 1);
}

TEST_F(MessageTextLayoutTest, RelayoutAtSizeResizesEveryCellWithASize) {
    Add(Repeat("あ", 31));
    text_.RelayoutAtSize(Layout(), 10);
    EXPECT_EQ(Cell(1).x, 10);
    EXPECT_EQ(Cell(31).size, 0);  // the empty cell stays empty
    EXPECT_EQ(Cell(32).y, 10);
}

TEST_F(MessageTextLayoutTest, ForbiddenCharacterLists) {
    for (const char* c :
         {"°",  "’",  "”",  "‰",  "′",  "″",  "℃",  "、", "。", "々", "〉", "》", "」", "』",
          "】", "〕", "゛", "゜", "ゝ", "ゞ", "・", "ヽ", "ヾ", "！", "％", "）", "？"}) {
        EXPECT_TRUE(CMessageText::IsLineStartForbidden(c)) << c;
        EXPECT_FALSE(CMessageText::IsLineEndForbidden(c)) << c;
    }
    for (const char* c :
         {"‘", "“", "〈", "《", "「", "『", "【", "〔", "＄", "（", "［", "｛", "￡", "￥"}) {
        EXPECT_TRUE(CMessageText::IsLineEndForbidden(c)) << c;
    }
    for (const char* c : {"あ", "!", "?", ")", "a"}) {
        EXPECT_FALSE(CMessageText::IsLineStartForbidden(c)) << c;
    }
}

}  // namespace
