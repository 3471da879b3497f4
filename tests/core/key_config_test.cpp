/*
 * Checks that CKeyConfig turns a text table into one action number per slot, and that CMouse takes
 * its position from move messages only. A slot is given by the line's place after the header; the
 * key name in the first column has no effect, and a keyword that matches nothing gives action 0.
 */
#include "core/key_config.h"

#include <gtest/gtest.h>

#include <string>

#include "core/mouse.h"
#include "platform/window_messages.h"

namespace {

TEST(KeyConfigTest, EachLineAfterTheHeaderBindsTheNextSlot) {
    const std::string table =
        "入力,動作\r\n"
        "ホイール奥,履歴スクロール\r\n"
        "なし,\r\n"
        "左ボタン,決定\r\n"
        "右ボタン,決定 \r\n"     // a trailing blank is part of the keyword
        "Enter,バックログ\r\n"   // the second keyword of action 14
        "Space,ボイス,再生\r\n"  // the whole rest of the line is the keyword
        "Ctrl\r\n"               // no comma: no keyword
        "Shift,ＢＧＭ\r\n";
    CKeyConfig keys;
    ASSERT_EQ(keys.Load(table.data(), static_cast<int>(table.size())), 1);
    // Slots 0 and 4 share action 14 through two different keywords. Slot 3 is 0 because of the
    // trailing blank, slot 5 because its keyword includes the second comma, and slot 8 because the
    // table has only eight lines after the header.
    const int expected[] = {14, 0, 1, 0, 14, 0, 0, 28, 0};
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(keys.GetAction(slot), expected[slot]) << "slot " << slot;
    }
    EXPECT_EQ(keys.GetAction(-1), 0);
    EXPECT_EQ(keys.GetAction(CKeyConfig::kSlotCount), 0);
}

TEST(KeyConfigTest, ReadsNoMoreThanThirtySixLinesAndForgetsAnOlderTable) {
    std::string table = "header\r\n";
    for (int line = 0; line < 40; ++line) {
        table += "key,最小化\r\n";
    }
    CKeyConfig keys;
    keys.Load(table.data(), static_cast<int>(table.size()));
    // Slot 35 takes the 36th line, the last one read; the four after it are dropped.
    EXPECT_EQ(keys.GetAction(35), 26);
    const std::string shorter = "header\r\nkey,ゲーム終了\r\n";
    keys.Load(shorter.data(), static_cast<int>(shorter.size()));
    EXPECT_EQ(keys.GetAction(0), 18);
    EXPECT_EQ(keys.GetAction(1), 0);
    // A failed load still clears the old table, so slot 0 loses action 18.
    EXPECT_EQ(keys.Load(nullptr, 0), 0);
    EXPECT_EQ(keys.GetAction(0), 0);
}

TEST(KeyConfigTest, KeywordsAreComparedByteForByte) {
    struct Case {
        const char* keyword;
        int id;
    };
    // Full-width and half-width forms are different bytes: a full-width 2 doesn't match action 2,
    // and half-width BGM misses the full-width keyword of action 28.
    const Case cases[] = {{"決定", 1},
                          {"決定2", 2},
                          {"メニューを閉じる", 12},
                          {"直前選択肢へ", 24},
                          {"ボイス再生", 27},
                          {"決定２", 0},
                          {"BGM", 0},
                          {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKeyConfig::ActionFromName(c.keyword), c.id) << c.id;
    }
}

TEST(MouseTest, KeepsThePositionOfTheLastMove) {
    CMouse mouse;
    // The position is packed with y in the high 16 bits and x in the low 16.
    EXPECT_EQ(mouse.OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, (300 << 16) | 1023), 0);
    EXPECT_EQ(mouse.GetX(), 1023);
    EXPECT_EQ(mouse.GetY(), 300);
    EXPECT_EQ(mouse.OnMessage(nullptr, platform::WM_LBUTTONDOWN, 0, (5 << 16) | 5), 0);
    EXPECT_EQ(mouse.GetX(), 1023);
}

}  // namespace
