// Text choices, image-map choices, the tarot slots and the back-log store, in small games
// played on the manual clock with scripted mouse moves, keys and clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../support/bmp_bytes.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "script/message_text.h"

namespace {

using testing_support::GameScenario;

// Three of five slots, a branch for each, and a way back to the choice.
constexpr char kListChoice[] =
    "[top]<SltAdd 0,one,一つ目><SltAdd 1,two,二つ目><SltAdd 3,four,四つ目><SltRun>"
    "[one]いち<KW>[two]にの<KW><Jump top>[four]よん<KW>end";

// Runs small choice scripts with one full step per action. The pixel format lives in a draw
// manager shared beyond this fixture, so the constructor switches it to 8888 and the destructor
// puts the earlier format back; otherwise later tests would inherit it.
class ChoiceTest : public GameScenario {
  protected:
    ChoiceTest() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        AddFile(core::kPictureArchive, "特殊.png",
                graphics_test::SolidPng(400, 300, 250, 250, 250));
        // An 8 x 8 picture of 24 bits whose pixel colours depend on their position, so the
        // image-map test can pick a colour by choosing a point.
        const std::vector<uint8_t> hit = testing_support::MakeBmp(8, 8, 24, false);
        AddFile(core::kPictureArchive, "hit.bmp", std::string(hit.begin(), hit.end()));
    }
    ~ChoiceTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // Pages appear at once, so one click ends a page; the mouse starts in the corner.
    void Play(const std::string& script) {
        // The mouse has to be in place before the script starts: a choice may open during the
        // first frame, and a pointer left over a slot would hover it at once.
        MoveMouse(0, 0);
        StartGameOnScreen(script);
        game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
        Frame();
    }
    // Executes one tag directly, outside the running script, and returns the command's own result
    // code. The script's position plays no part, so a test can issue tags while a page waits.
    int Run(const std::string& tag) { return game_->ExecCommand(tag.c_str()); }
    // Delivers a key press and then steps one frame, so the hover it causes can be read straight
    // after the call.
    void Key(uint32_t key) {
        game_->OnMessage(nullptr, platform::WM_KEYDOWN, key, 0);
        Frame();
    }
    // The screen point of the first character of the choice window's link k.
    SCellPos LinkPoint(int k) {
        // Cell positions are relative to the window, so the window's origin is added, plus 2
        // pixels to land inside the character rather than on its edge. Link k must exist, because
        // its pointer is used without a check.
        const SMessageWindow& window = game_->GetChoiceWindow();
        const STextLink* link = app_.GetMessageText().GetLink(window.layout, k);
        SCellPos at = app_.GetMessageText().GetCellPos(window.layout, link->first_cell);
        return {window.x + at.x + 2, window.y + at.y + 2};
    }
    // Joins the text of the cells in order. Line ends are cells too, so each choice line
    // contributes a trailing \r to the result.
    static std::string PageText(const SMessageLayout& page) {
        std::string text;
        for (int i = 0; i < page.cell_count; ++i) {
            text += page.cells[i].text;
        }
        return text;
    }

    // This initializer runs before the constructor's body, which is why it still captures the
    // format in force before the switch to 8888.
    SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

TEST_F(ChoiceTest, ThreeSlotsOfFiveMakeThreeLinesCarryingTheirSlotNumbers) {
    Play(kListChoice);
    ASSERT_EQ(game_->IsChoosing(), 1);
    const SMessageLayout& page = game_->GetChoiceWindow().layout;
    EXPECT_EQ(PageText(page), "一つ目\r二つ目\r四つ目\r");
    CMessageText& text = app_.GetMessageText();
    // Links are looked up by slot number, not by line: the third line belongs to slot 3, and
    // number 2, which was never added, stays inactive.
    for (int k : {0, 1, 3}) {
        ASSERT_NE(text.GetLink(page, k), nullptr);
        EXPECT_EQ(text.GetLink(page, k)->active, 1) << k;
    }
    EXPECT_STREQ(text.GetLink(page, 1)->name, "二つ目");
    EXPECT_EQ(text.GetLink(page, 2)->active, 0);
    EXPECT_EQ(text.GetLink(page, 4)->active, 0);
    // The script does not go on whilst the choice waits.
    Frame(5);
    // The script has stopped directly behind the SltRun tag, so the next thing to be read is the
    // first branch, and five more frames do not move it.
    EXPECT_EQ(game_->IsChoosing(), 1);
    EXPECT_EQ(Upcoming(5), "[one]");
    EXPECT_EQ(Run("<SltRun>"), 3);
}

TEST_F(ChoiceTest, ArrowKeysWalkTheEnabledSlotsAndWrap) {
    Play(kListChoice);
    ASSERT_EQ(game_->GetChoice().hovered, -1);
    // Only slots 0, 1 and 3 are enabled. Down goes from nothing to 0, then 1, skips 2 to reach 3,
    // and wraps past 4 to 0. Up wraps from 0 back to 3 and then skips 2 to reach 1. Left and Right
    // do not move the hover in a list.
    const struct {
        uint32_t key;
        int hovered;
    } walk[] = {{platform::VK_DOWN, 0}, {platform::VK_DOWN, 1}, {platform::VK_DOWN, 3},
                {platform::VK_DOWN, 0}, {platform::VK_UP, 3},   {platform::VK_UP, 1},
                {platform::VK_LEFT, 1}, {platform::VK_RIGHT, 1}};
    for (const auto& step : walk) {
        Key(step.key);
        EXPECT_EQ(game_->GetChoice().hovered, step.hovered) << step.key;
    }
    // Up with nothing hovered starts from slot 0 and reaches the last enabled slot.
    Run("<SltRun>");
    // The walk ended on slot 1. Opening the choice again with the mouse in the corner brings the
    // hover back to -1, the starting point the next key press needs.
    MoveMouse(0, 0);
    Frame();
    ASSERT_EQ(game_->GetChoice().hovered, -1);
    Key(platform::VK_UP);
    EXPECT_EQ(game_->GetChoice().hovered, 3);
}

TEST_F(ChoiceTest, AClickJumpsMarksTheChoiceAndPushesThePage) {
    Play(kListChoice);
    const SCellPos second = LinkPoint(1);
    // The hover is worked out during a frame, so one has to pass between moving the mouse and
    // clicking.
    MoveMouse(second.x, second.y);
    Frame();
    ASSERT_EQ(game_->GetChoice().hovered, 1);
    Click();
    Frame();
    EXPECT_EQ(game_->IsChoosing(), 0);
    Frame();  // the pick's frame ends there; the next one steps the branch
    EXPECT_EQ(PageText(game_->GetWindow(0).layout), "にの");
    // The choice page itself becomes a log entry with its full text, and the choice window is
    // emptied afterwards.
    const SBacklog& log = game_->GetBacklog();
    ASSERT_EQ(log.count, 1);
    EXPECT_EQ(PageText(log.windows[0].layout), "一つ目\r二つ目\r四つ目\r");
    EXPECT_TRUE(game_->GetChoiceWindow().layout.cell_count == 0);
    // Back at the choice, the slot taken shows as read, keyed on its own tag's number.
    Click();
    Frame(3);
    ASSERT_EQ(game_->IsChoosing(), 1);
    EXPECT_EQ(game_->GetChoice().slots[0].read, 0);
    EXPECT_EQ(game_->GetChoice().slots[1].read, 1);
    EXPECT_EQ(game_->GetChoice().slots[1].choice_number, 1);
    EXPECT_EQ(game_->GetChoice().slots[3].read, 0);
}

TEST_F(ChoiceTest, EnterPicksTheSlotTheKeysHovered) {
    Play(kListChoice);
    // With nothing hovered, Up selects slot 3. The mouse stays in the corner, so the pick can only
    // come from the key's hover, and it leads to that slot's branch.
    Key(platform::VK_UP);
    game_->OnClick(0);
    Frame(2);
    EXPECT_EQ(game_->IsChoosing(), 0);
    EXPECT_EQ(PageText(game_->GetWindow(0).layout), "よん");
}

TEST_F(ChoiceTest, AChoiceWithNoUsableSlotLetsTheScriptGoOn) {
    // None enabled, none for the cross, and a cross whose only slot (4) has no button.
    Play(
        "<SltRun>一<KW><WinClear><SltRun 特殊>二<KW><WinClear><SltAdd 4,x,五つ目><SltRun 特殊>"
        "三<KW>end");
    // Each page must be waiting for a key with no choice open, which shows that the SltRun before
    // it was passed over. The click then carries the script through the next one.
    for (const char* page : {"一", "二", "三"}) {
        EXPECT_EQ(game_->IsChoosing(), 0) << page;
        EXPECT_EQ(game_->GetKeyWait(), 1) << page;
        EXPECT_EQ(PageText(game_->GetWindow(0).layout), page);
        Click();
        Frame(2);
    }
}

TEST_F(ChoiceTest, CrossButtonsFlyOutAndSettleBeyondTheirSteps) {
    Play(
        "<SltAdd 0,a,上><SltAdd 1,a,左><SltAdd 2,a,右><SltAdd 3,a,下><SltAdd 4,a,五><SltChar 1,2>"
        "<SltRun 特殊>[a]<KW>");
    ASSERT_EQ(game_->IsChoosing(), 1);
    ASSERT_EQ(game_->GetChoiceLayout().button_layout, 1);
    EXPECT_EQ(game_->GetChoice().slots[1].character_value, 2);
    // The first frame drew once already.
    const int drawn = game_->GetChoiceLayout().fly_out_counter;
    // Steps to exactly 8, half of the 16 steps. The top button ends 101 pixels above its start at
    // 328, so it is 50 up here; the bottom one ends 96 below and is 48 down.
    Frame(8 - drawn);
    ASSERT_EQ(game_->GetChoiceLayout().fly_out_counter, 8);
    EXPECT_EQ(game_->GetChoiceButtonPos(0).y, 328 - 50);
    EXPECT_EQ(game_->GetChoiceButtonPos(1).x, 389 - 102);
    EXPECT_EQ(game_->GetChoiceButtonPos(2).x, 389 + 96);
    EXPECT_EQ(game_->GetChoiceButtonPos(3).y, 328 + 48);
    // Twenty more frames would take the counter to 28, but it stops at 16 and the buttons keep
    // their final places.
    Frame(20);
    EXPECT_EQ(game_->GetChoiceLayout().fly_out_finished, 1);
    EXPECT_EQ(game_->GetChoiceLayout().fly_out_counter, 16);
    const SCellPos up = game_->GetChoiceButtonPos(0);
    EXPECT_EQ(up.x, 389);
    EXPECT_EQ(up.y, 227);
    EXPECT_EQ(game_->GetChoiceButtonPos(3).y, 424);
    // Edges belong to the button; slot 4 has none.
    EXPECT_EQ(game_->HitTestChoice(up.x, up.y), 0);
    // A button covers offsets 0 to 266 across, both ends included, so offset 267 is the first
    // column outside it.
    EXPECT_EQ(game_->HitTestChoice(up.x + 266, up.y + 68), 0);
    EXPECT_EQ(game_->HitTestChoice(up.x + 267, up.y), -1);
    EXPECT_EQ(game_->HitTestChoice(700, 600), -1);
    // The keys name the buttons by direction.
    Key(platform::VK_LEFT);
    EXPECT_EQ(game_->GetChoice().hovered, 1);
    Key(platform::VK_DOWN);
    EXPECT_EQ(game_->GetChoice().hovered, 3);
}

TEST_F(ChoiceTest, TheImageMapPicksByColourAndBlackStaysOpen) {
    // The hit picture's pixel (x, y) is red x + y, green y, blue x.
    Play(
        "<SltMaskHitSet hit.bmp><SltMaskAdd 0,two,3,1,2><SltMaskAdd 1,main.txt,five,9,4,5>"
        "<SltMaskOverSet 0,nothing.png><SltMaskRun>[two]に<KW>[five]ご<KW>end");
    // Slot 0 has colour 3,1,2, which is pixel (2, 1): red 2 + 1, green 1, blue 2. Slot 1 has
    // 9,4,5, which is pixel (5, 4). Pixel (1, 1) is 2,1,1 and matches no slot, hence -1.
    ASSERT_EQ(game_->IsMaskSelecting(), 1);
    EXPECT_STREQ(game_->GetMaskChoice().hit_name, "hit.bmp");
    EXPECT_STREQ(game_->GetMaskSlot(0)->hover_name, "");  // not loaded: not named
    EXPECT_EQ(game_->HitTestMask(2, 1), 0);
    EXPECT_EQ(game_->HitTestMask(5, 4), 1);
    EXPECT_EQ(game_->HitTestMask(0, 0), 2);    // black: the first cleared slot
    EXPECT_EQ(game_->HitTestMask(100, 1), 2);  // outside the picture is black
    EXPECT_EQ(game_->HitTestMask(1, 1), -1);
    // The corner is black and so hits the unused slot 2, yet the click must neither jump nor close
    // the map.
    MoveMouse(0, 0);
    Click();
    Frame(2);
    EXPECT_EQ(game_->IsMaskSelecting(), 1);
    MoveMouse(5, 4);
    Click();
    Frame(2);
    EXPECT_EQ(game_->IsMaskSelecting(), 0);
    EXPECT_EQ(PageText(game_->GetWindow(0).layout), "ご");
}

TEST_F(ChoiceTest, SlotNumbersOutsideTheirTablesAreRefusedAndTextsCutWhole) {
    Play("<KW>");
    for (const char* tag :
         {"<SltAdd 5,a,x>", "<SltAdd -1,a,x>", "<SltChar 7,3>", "<SltDel 9>",
          "<SltMaskAdd 10,a,1,2,3>", "<SltMaskAdd -1,a,1,2,3>", "<SltMaskOverSet 10,x.png>",
          "<TarotAdd 7,t,1,a>", "<TarotAdd -1,t,1,a>"}) {
        EXPECT_EQ(Run(tag), 0) << tag;
    }
    // A result of 0 does not prove a refusal, since an accepted TarotAdd also returns 0. The
    // tables have to be checked for entries written by the refused tags.
    for (int i = 0; i < kChoiceSlots; ++i) {
        EXPECT_EQ(game_->GetChoice().slots[i].enabled, 0);
    }
    for (int i = 0; i < kTarotSlots; ++i) {
        EXPECT_EQ(game_->GetTarotSlot(i)->label[0], '\0');
    }
    // 40 double-byte characters: 31 of them fit the 63 bytes of a choice text.
    std::string long_text;
    for (int i = 0; i < 40; ++i) {
        long_text += "あ";
    }
    Run("<SltAdd 2,a," + long_text + ">");
    // A plain cut at 63 bytes would leave half a character at the end; 62 shows that the cut falls
    // between characters.
    EXPECT_EQ(std::strlen(game_->GetChoice().slots[2].text), 62u);
}

TEST_F(ChoiceTest, TarotSlotSixIsKeptInSlotFiveAndPicksResultOne) {
    Play("<KW>[a]<KW>");
    EXPECT_EQ(Run("<TarotAdd 6,星,12,a>"), 0);
    // Number 6 survives only as the kind of slot 5. The pointer refers to the live slot, so it
    // also shows the effect of the later TarotDel.
    const STarotSlot* five = game_->GetTarotSlot(5);
    EXPECT_EQ(five->kind, 6);
    EXPECT_EQ(five->value, 12);
    EXPECT_STREQ(five->text, "星");
    EXPECT_STREQ(five->label, "a");
    // With five values the fourth names a script file and the label comes last; with four the
    // label directly follows the number.
    Run("<TarotAdd 2,月,3,main.txt,a>");
    EXPECT_STREQ(game_->GetTarotSlot(2)->file, "main.txt");
    EXPECT_STREQ(game_->GetTarotSlot(2)->label, "a");
    EXPECT_EQ(game_->JumpTarotSlot(5), 1);
    EXPECT_EQ(game_->GetTarotResult(), 1);
    game_->JumpTarotSlot(2);
    EXPECT_EQ(game_->GetTarotResult(), 3);
    EXPECT_EQ(Run("<TarotRun>"), 3);
    EXPECT_EQ(Run("<TarotDel>"), 0);
    EXPECT_EQ(five->kind, 0);
    EXPECT_STREQ(five->text, "星");  // the text stays
    EXPECT_EQ(Run("<SaveRun>"), 3);
    EXPECT_EQ(game_->GetSaveScreenFlag(), 1);
}

// Adds numbered pages to the log of a game that waits on a single page, so the script itself
// pushes nothing meanwhile.
class BacklogTest : public ChoiceTest {
  protected:
    void SetUp() override { Play("<KW>"); }
    void Push(int number) {
        // One buffer serves for each push. It is zeroed first, so that the number stored as the
        // speaker's name is all that tells entries apart.
        SMessageWindow& window = *page_;
        std::memset(&window, 0, sizeof window);
        std::snprintf(window.layout.speaker_name, sizeof window.layout.speaker_name, "%d", number);
        game_->PushBacklog(window);
    }
    std::unique_ptr<SMessageWindow> page_ = std::make_unique<SMessageWindow>();
};

TEST_F(BacklogTest, TheRingShowsTheNewestNinetyNineOldestFirst) {
    for (int pushes : {100, 150}) {
        SCOPED_TRACE(pushes);
        // The log is emptied between the passes; otherwise the second would start with 99 entries
        // and a moved ring position.
        std::memset(&game_->GetBacklog(), 0, sizeof(SBacklog));
        for (int n = 0; n < pushes; ++n) {
            Push(n);
        }
        EXPECT_EQ(game_->GetBacklog().count, 99);
        EXPECT_EQ(game_->GetBacklog().ring_position, pushes % 100);
        // After 100 pushes, numbered 0 to 99, the position is back at 0 and the entries run from 1
        // to 99. After 150 it is 50 and they run from 51 to 149.
        for (int i = 0; i < 99; ++i) {
            ASSERT_STREQ(game_->GetBacklogEntry(i)->layout.speaker_name,
                         std::to_string(pushes - 99 + i).c_str());
        }
        EXPECT_EQ(game_->GetBacklogEntry(99), nullptr);
    }
    // A log that has not filled up starts at its first push, not behind the ring position.
    std::memset(&game_->GetBacklog(), 0, sizeof(SBacklog));
    Push(7);
    EXPECT_STREQ(game_->GetBacklogEntry(0)->layout.speaker_name, "7");
    EXPECT_EQ(game_->GetBacklogEntry(1), nullptr);
}

TEST_F(BacklogTest, VerticalAndCentredPagesComeBackHorizontalAtSize22) {
    CMessageText& text = app_.GetMessageText();
    for (const auto& [vertical, alignment] : {std::pair{1, 0}, std::pair{0, 1}}) {
        SMessageWindow& window = *page_;
        std::memset(&window, 0, sizeof window);
        // Size, direction and alignment are state of the shared text object and apply to text
        // added afterwards, so they must be set before AddText.
        text.SetSize(30);
        text.SetVertical(vertical);
        text.SetAlign(alignment);
        text.AddText(window.layout, "縦の文字", kMaxCells);
        window.layout.vertical = vertical;
        window.style.vertical = vertical;
        window.style.alignment = alignment;
        window.x = 300;
        window.y = 200;
        game_->PushBacklog(window);
        const SMessageWindow& copy = *game_->GetBacklogEntry(game_->GetBacklog().count - 1);
        EXPECT_EQ(copy.style.vertical, 0);
        EXPECT_EQ(copy.style.alignment, 0);
        EXPECT_EQ(copy.layout.vertical, 0);
        EXPECT_EQ(copy.x, 0);
        EXPECT_EQ(copy.y, 0);
        ASSERT_EQ(copy.layout.cell_count, 4);
        EXPECT_EQ(copy.layout.cells[1].size, 22);
        // Horizontal: the characters follow each other on one row.
        EXPECT_EQ(copy.layout.cells[1].y, copy.layout.cells[0].y);
        EXPECT_GT(copy.layout.cells[1].x, copy.layout.cells[0].x);
        // The push lays the page out anew through the same text object and leaves it horizontal
        // and uncentred, so callers must set their own layout again.
        EXPECT_EQ(text.GetVertical(), 0);
        EXPECT_EQ(text.GetAlignment(), 0);
    }
}

TEST_F(BacklogTest, PageVoicesAreBoundedAndEachPageRecordsItsOwn) {
    char name[32];
    // Channels 4 to 17 carry page voices and are stored at index channel minus 4: channel 4 reads
    // back as 0 and channel 17 as 13. Channels 3 and 18 lie just outside.
    EXPECT_EQ(game_->RecordPageVoice(3, "bgm.ogg"), 0);
    EXPECT_EQ(game_->RecordPageVoice(18, "v.ogg"), 0);
    EXPECT_EQ(game_->RecordPageVoice(4, "v001.ogg"), 1);
    EXPECT_EQ(game_->RecordPageVoice(17, "v014.ogg"), 1);
    for (int k : {-1, 14, 1000}) {
        EXPECT_EQ(game_->GetPageVoice(k, name, sizeof name), 0) << k;
    }
    ASSERT_EQ(game_->GetPageVoice(0, name, sizeof name), 1);
    EXPECT_STREQ(name, "v001.ogg");
    ASSERT_EQ(game_->GetPageVoice(13, name, sizeof name), 1);
    EXPECT_STREQ(name, "v014.ogg");
    // Pushing the page hands its voices to the new log entry and clears the current list, so the
    // next page starts without them.
    Push(1);
    EXPECT_EQ(game_->GetPageVoice(0, name, sizeof name), 0);
    EXPECT_STREQ(game_->GetBacklog().voices[0][0], "v001.ogg");
}

}  // namespace
