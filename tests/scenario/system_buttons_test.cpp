// The system button bar over a running game: its table, its hit test, the press and release
// that carry out a button's action, its looks, dragging and the music caption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../support/button_table_text.h"
#include "core/archive_slots.h"
#include "game_fixture.h"
#include "graphics/direct_draw_manager.h"
#include "screen_input.h"
#include "screens/system_button_manager.h"
#include "screens/system_button_table.h"
#include "script/variable_manager.h"

namespace {

using testing_support::ButtonTableText;
using testing_support::GameScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SButtonLook;
using testing_support::SButtonSpec;
using testing_support::ScrambledLib;
using testing_support::SendToScreens;

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

// The look of each state: state s is drawn from rows 10 s .. 10 s + 9 of the sheet.
constexpr Colour kStateColours[5] = {
    {10, 10, 200}, {200, 10, 10}, {200, 200, 10}, {90, 90, 90}, {250, 250, 250}};
constexpr Colour kCaptionColour = {250, 120, 0};
constexpr Colour kBlack = {0, 0, 0};

// 40 x 50: five bands of ten rows, one for each state.
std::string StateSheet() {
    graphics_test::PngImage image;
    image.width = 40;
    image.height = 50;
    image.colour_type = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Colour c = kStateColours[y / 10];
            image.rows.insert(image.rows.end(), {c.r, c.g, c.b, 255});
        }
    }
    const std::vector<uint8_t> png = graphics_test::WritePng(image);
    return std::string(png.begin(), png.end());
}

SButtonSpec Button(const std::string& name, int x, int y, const std::string& parent = "絶対") {
    SButtonSpec b{name, parent};
    b.look = SButtonLook{0, x, y, 0, 0, 40, 10};
    return b;
}

class SystemButtonsTest : public GameScenario {
  protected:
    SystemButtonsTest() { GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888); }
    ~SystemButtonsTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // Installs the bar's pictures and `buttons`, and starts a game whose script shows the
    // first window and the system icons, with the mouse away from the bar.
    void StartWith(const std::vector<SButtonSpec>& buttons, const std::string& script = "") {
        AddFile(core::kLibraryArchive, "system1.lib",
                ScrambledLib(ButtonTableText({"sheet.png", "×"}, buttons)));
        AddFile(core::kPictureArchive, "sheet.png", StateSheet());
        AddFile(core::kPictureArchive, "frame_bgm.png",
                graphics_test::SolidPng(200, 520, kCaptionColour.r, kCaptionColour.g,
                                        kCaptionColour.b));
        AddFile(core::kDataArchive, "variable.csv",
                "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,bgm_no,0,0,99\r\n"
                "STR,DATE,4月1日\r\n");
        StartGameOnScreen("<WinOn>" + (script.empty() ? "page<KW>end" : script));
        // Each page shows at once, so that one click goes on.
        game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
        MoveMouseOverScreens(1000, 10);
        Frame();
    }

    // The back buffer runs in 8888: 0x00RRGGBB.
    Colour PixelAt(int x, int y) { return PixelOf(*app_.GetDraw().GetBackBuffer(), x, y); }
    static Colour PixelOf(CDirectDrawSurface& screen, int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, screen.Lock() + y * screen.GetPitch() + x * 4, sizeof v);
        screen.Unlock();
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v)};
    }

    void Press(int x, int y) {
        MoveMouseOverScreens(x, y);
        SendToScreens(platform::WM_LBUTTONDOWN, 0, platform::MakeMousePosition(x, y));
    }
    void Release(int x, int y) {
        MoveMouseOverScreens(x, y);
        SendToScreens(platform::WM_LBUTTONUP, 0, platform::MakeMousePosition(x, y));
    }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
    CSystemButtonManager& bar_ = app_.GetSystemButtons();
};

// The mute button at (100, 600) and the auto button beside it at (150, 600).
std::vector<SButtonSpec> MuteAndAuto() {
    return {Button("バー", 0, 0), Button("ＢＧＭ", 100, 600, "0"), Button("オート", 150, 600, "0")};
}

TEST_F(SystemButtonsTest, AButtonActsWhenPressedAndReleasedOnIt) {
    const struct {
        const char* name;
        int press_x;
        int release_x;
        int frames_between;  // 0: pressed and released within one frame
        bool enter;          // Enter in place of the left button
        int mutes;           // how often the mute button acted
    } cases[] = {
        {"tap", 110, 110, 0, false, 1},
        {"held for frames", 110, 110, 3, false, 1},
        {"press on one, release on another", 110, 160, 2, false, 0},
        {"press beside, release on it", 300, 110, 2, false, 0},
        {"Enter tapped over it", 110, 110, 0, true, 1},
        {"Enter held over it", 110, 110, 2, true, 1},
    };
    StartWith(MuteAndAuto());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int muted = game_->GetMasterMute();
        if (c.enter) {
            MoveMouseOverScreens(c.press_x, 605);
            SendToScreens(platform::WM_KEYDOWN, platform::VK_RETURN);
        } else {
            Press(c.press_x, 605);
        }
        Frame(c.frames_between);
        EXPECT_EQ(game_->GetMasterMute(), muted) << "nothing acts before the release";
        if (c.enter) {
            MoveMouseOverScreens(c.release_x, 605);
            SendToScreens(platform::WM_KEYUP, platform::VK_RETURN);
        } else {
            Release(c.release_x, 605);
        }
        Frame();
        EXPECT_EQ(game_->GetMasterMute(), c.mutes % 2 == 1 ? 1 - muted : muted);
        EXPECT_EQ(game_->GetAutoMode(), 0) << "the other button never acts";
        Frame(3);
        EXPECT_EQ(game_->GetMasterMute(), c.mutes % 2 == 1 ? 1 - muted : muted)
            << "a button acts once";
    }
}

TEST_F(SystemButtonsTest, AClickOverAButtonDoesNotReachTheGame) {
    StartWith(MuteAndAuto());
    MoveMouseOverScreens(110, 605);
    app_.DoAction(1, 0);
    EXPECT_EQ(game_->GetClickState(), CGameMain::kClickNone);
    MoveMouseOverScreens(500, 300);
    app_.DoAction(1, 0);
    EXPECT_EQ(game_->GetClickState(), CGameMain::kClick);
}

TEST_F(SystemButtonsTest, OverlappingButtonsTheHigherNumberIsHitAndLit) {
    StartWith(
        {Button("バー", 0, 0), Button("セーブ", 100, 600, "0"), Button("ロード", 120, 600, "0")});
    MoveMouseOverScreens(130, 605);  // over both
    EXPECT_EQ(bar_.HitTestMouse(), 2);
    EXPECT_EQ(bar_.ButtonState(1), 0);
    EXPECT_EQ(bar_.ButtonState(2), 1);
    Press(130, 605);
    Frame();
    EXPECT_EQ(bar_.ButtonState(2), 2);
    // The higher one is drawn over the lower, with the overlay over it.
    EXPECT_EQ(PixelAt(130, 605), kStateColours[4]);
    EXPECT_EQ(PixelAt(110, 605), kStateColours[0]);
    // The edges count: x + width and y + height are still on the button.
    MoveMouseOverScreens(160, 610);
    EXPECT_EQ(bar_.HitTestMouse(), 2);
    MoveMouseOverScreens(161, 610);
    EXPECT_EQ(bar_.HitTestMouse(), -1);
}

TEST_F(SystemButtonsTest, HiddenParentsButtonEightAndUnclickableButtonsAreNotHit) {
    std::vector<SButtonSpec> buttons = {Button("バー", 0, 0)};
    for (int n = 1; n <= 10; ++n) {
        buttons.push_back(Button("セーブ", 0, 0, "0"));
    }
    // 1: a child whose own flag is hidden still shows with its parent.
    buttons[1] = Button("セーブ", 100, 600, "0");
    buttons[1].hidden = true;
    // 2: a child of a hidden top-level button is hidden whatever its own flag says.
    SButtonSpec hidden_top = Button("ロード", 0, 0);
    hidden_top.hidden = true;
    buttons[3] = hidden_top;
    buttons[2] = Button("セーブ", 200, 600, "3");
    // 8 and its children are never hit; 9 is a child of 8.
    buttons[8] = Button("セーブ", 300, 600);
    buttons[9] = Button("セーブ", 400, 600, "8");
    // 10 takes no clicks.
    buttons[10] = Button("セーブ", 500, 600);
    buttons[10].clickable = false;
    StartWith(buttons);
    const struct {
        int x;
        int hit;
    } cases[] = {{110, 1}, {210, -1}, {310, -1}, {410, -1}, {510, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        MoveMouseOverScreens(c.x, 605);
        EXPECT_EQ(bar_.HitTestMouse(), c.hit);
    }
    EXPECT_EQ(PixelAt(310, 605), kBlack) << "button 8 is not drawn";
    EXPECT_EQ(PixelAt(510, 605), kStateColours[3]) << "an unclickable button looks unavailable";
}

TEST_F(SystemButtonsTest, TheWholeBarHidesWithItsFirstButton) {
    StartWith(MuteAndAuto(), "page<KW><SystemIcon OFF>hidden<KW>end");
    MoveMouseOverScreens(110, 605);
    EXPECT_EQ(bar_.HitTestMouse(), 1);
    EXPECT_EQ(PixelAt(160, 605), kStateColours[0]);
    game_->OnClick(0);
    Frame(3);
    ASSERT_EQ(bar_.GetButtonVisible(0), 0);
    EXPECT_EQ(bar_.HitTestMouse(), -1);
    EXPECT_EQ(PixelAt(160, 605), kBlack);
    EXPECT_EQ(game_->SetSkipMode(1), 0) << "skip needs the bar's first button";
}

TEST_F(SystemButtonsTest, TheAutoSkipAndMusicButtonsShowTheModes) {
    StartWith({Button("バー", 0, 0), Button("オート", 100, 600, "0"),
               Button("スキップ", 150, 600, "0"), Button("ＢＧＭ", 200, 600, "0")});
    // The page is unread and unread pages are not skipped.
    EXPECT_EQ(bar_.ButtonState(1), 0);
    EXPECT_EQ(bar_.ButtonState(2), 3);
    EXPECT_EQ(bar_.ButtonState(3), 0);
    ASSERT_EQ(game_->SetAutoMode(1), 1);
    game_->GetSettings()[SGameSettings::kSkipUnread] = 1;
    game_->SetMasterMute(1);
    EXPECT_EQ(bar_.ButtonState(1), 2);
    EXPECT_EQ(bar_.ButtonState(2), 0);
    EXPECT_EQ(bar_.ButtonState(3), 3);
    ASSERT_EQ(game_->SetSkipMode(1), 1);
    EXPECT_EQ(bar_.ButtonState(2), 2);
    // A right click ends both modes and the looks follow.
    SendToScreens(platform::WM_RBUTTONUP);
    EXPECT_EQ(bar_.GetAutoIndicator(), 0);
    EXPECT_EQ(bar_.GetSkipIndicator(), 0);
    EXPECT_EQ(bar_.ButtonState(1), 0);
}

TEST_F(SystemButtonsTest, DraggingMovesTheButtonAndItsChildrenButNotItsOverlay) {
    std::vector<SButtonSpec> buttons = {Button("", 100, 600), Button("セーブ", 50, 0, "0")};
    buttons[0].movable = true;
    StartWith(buttons);
    Press(105, 605);
    Frame();
    MoveMouseOverScreens(125, 615);
    Frame();
    MoveMouseOverScreens(135, 625);
    Frame();
    const SSystemButton& dragged = *bar_.GetButton(0);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(dragged.blocks[s].x, 130);
        EXPECT_EQ(dragged.blocks[s].y, 620);
    }
    EXPECT_EQ(dragged.blocks[4].x, 100);
    EXPECT_EQ(dragged.blocks[4].y, 600);
    Release(135, 625);
    Frame();
    // The child follows its parent: it now lies 50 to the right of (130, 620). Its overlay
    // is placed by the parent's overlay block, which stayed at (100, 600).
    MoveMouseOverScreens(185, 625);
    Frame();
    EXPECT_EQ(bar_.HitTestMouse(), 1);
    EXPECT_EQ(PixelAt(185, 625), kStateColours[1]);
    EXPECT_EQ(PixelAt(155, 605), kStateColours[4]);
}

TEST_F(SystemButtonsTest, APictureSmallerThanItsRectangleIsClipped) {
    // The normal look starts at row 45 of the 50-row sheet and asks for 10 rows.
    SButtonSpec low = Button("セーブ", 100, 600, "0");
    low.look.src_y = 45;
    low.look.height = 10;
    low.clickable = false;  // drawn in state 3: rows 75 on, all beyond the sheet
    SButtonSpec partly = Button("ロード", 200, 600, "0");
    partly.look.src_y = 45;  // state 0 reads rows 45..54 of a 50-row sheet
    StartWith({Button("バー", 0, 0), low, partly});
    EXPECT_EQ(PixelAt(105, 602), kBlack);
    EXPECT_EQ(PixelAt(205, 602), kStateColours[4]);
    EXPECT_EQ(PixelAt(205, 607), kBlack);
}

TEST_F(SystemButtonsTest, TheMusicCaptionFollowsBgmNo) {
    StartWith(MuteAndAuto());
    const struct {
        int bgm_no;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {28, true}, {29, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgm_no);
        app_.GetVariableManager().SetValue("bgm_no", c.bgm_no, 1);
        Frame();
        // Caption 1 lies at (731, 554), caption 28 at (731, 552): both cover (740, 560).
        EXPECT_EQ(PixelAt(740, 560) == kCaptionColour, c.shown);
    }
    app_.GetVariableManager().SetValue("bgm_no", 1, 1);
    game_->ToggleWindowsHidden();
    Frame();
    EXPECT_NE(PixelAt(740, 560), kCaptionColour) << "no caption while the windows are hidden";
}

TEST_F(SystemButtonsTest, ThePressOverTheThirdButtonStaysWithTheBar) {
    StartWith(
        {Button("バー", 0, 0), Button("セーブ", 100, 600, "0"), Button("ロード", 200, 600, "0")});
    const struct {
        int x;
        int click_state;
    } cases[] = {
        {205, CGameMain::kClickNone}, {105, CGameMain::kClickDown}, {500, CGameMain::kClickDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        MoveMouseOverScreens(c.x, 605);
        Frame(2);
        game_->OnMessage(nullptr, platform::WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(game_->GetClickState(), c.click_state);
    }
}

TEST_F(SystemButtonsTest, TheBarRunsWithTheGameAndLeavesUnderAScreen) {
    StartWith(MuteAndAuto());
    CTaskList& tasks = app_.GetTaskList();
    EXPECT_TRUE(tasks.Contains(&bar_));
    EXPECT_EQ(bar_.GetInfoText(1), std::string("4月1日"));
    // A screen opens over the game: the bar and the windows leave with the game.
    game_->HideSystemButtons(1);
    game_->Finish();
    Frame();
    EXPECT_FALSE(tasks.Contains(&bar_));
    EXPECT_FALSE(tasks.Contains(&app_.GetDrawMessage()));
    // The screen hands back: the game's first update brings them back.
    game_->OnScreenReturn();
    Frame();
    EXPECT_TRUE(tasks.Contains(&bar_));
    EXPECT_TRUE(tasks.Contains(&app_.GetDrawMessage()));
    game_->EndGame();
    Frame();
    EXPECT_FALSE(tasks.Contains(&bar_));
    EXPECT_EQ(bar_.GetButtonCount(), 0);
}

// The save screen's picture of the whole game draws the bar over the windows, and only with
// them; drawing it there leaves the bar's own press and release alone.
TEST_F(SystemButtonsTest, TheWholeGamePictureDrawsTheBarWithTheWindows) {
    StartWith(MuteAndAuto());
    Press(110, 605);  // the pressed button shows its overlay
    Frame();
    CDirectDrawSurface picture;
    ASSERT_EQ(picture.Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    for (const int with_windows : {0, 1}) {
        SCOPED_TRACE(with_windows);
        picture.Clear(0, 0, 0);
        game_->DrawAll(&picture, with_windows, 1);
        EXPECT_EQ(PixelOf(picture, 110, 605) == kStateColours[4], with_windows == 1);
        EXPECT_EQ(PixelOf(picture, 160, 605) == kStateColours[0], with_windows == 1);
    }
    Release(110, 605);
    game_->DrawAll(&picture, 1, 1);
    Frame();
    EXPECT_EQ(game_->GetMasterMute(), 1) << "the release still acts";
}

// ---- the table

std::string TableOf(const std::vector<SButtonSpec>& buttons) {
    return ButtonTableText({"a.png", "×", "b.png"}, buttons);
}

TEST(SystemButtonTable, ReadsPicturesButtonsAndParents) {
    std::vector<SButtonSpec> buttons = {Button("バー", 1, 2), Button("セーブ", 3, 4, "0"),
                                        Button("ロード", 5, 6, "99"), Button("オート", 0, 0, "-3")};
    buttons[1].movable = true;
    buttons[1].hidden = true;
    buttons[1].look.picture = 2;
    const std::string text = TableOf(buttons);
    screens::SSystemButtonTable table;
    ASSERT_EQ(screens::ParseSystemButtonTable(text.data(), static_cast<int>(text.size()), table),
              1);
    EXPECT_EQ(table.pictures, (std::vector<std::string>{"a.png", "", "b.png"}));
    ASSERT_EQ(table.buttons.size(), 4u);
    const SSystemButton& save = table.buttons[1];
    EXPECT_EQ(std::string(save.name), "セーブ");
    EXPECT_EQ(save.clickable, 1);
    EXPECT_EQ(save.movable, 1);
    EXPECT_EQ(save.visible, 0);
    EXPECT_EQ(save.parent, 0);
    EXPECT_EQ(save.blocks[2].picture, 2);
    EXPECT_EQ(save.blocks[2].x, 3);
    EXPECT_EQ(save.blocks[2].src_y, 20);
    EXPECT_EQ(save.blocks[2].width, 40);
    // Parents that name no button of the table make top-level buttons.
    EXPECT_EQ(table.buttons[2].parent, SSystemButton::kTopLevel);
    EXPECT_EQ(table.buttons[3].parent, SSystemButton::kTopLevel);
    EXPECT_EQ(table.top_level_count, 3);
    EXPECT_EQ(std::vector<int>(table.top_level, table.top_level + 3), (std::vector<int>{0, 2, 3}));
}

TEST(SystemButtonTable, TopLevelButtonsPastTheTenthAreNotListed) {
    const std::vector<SButtonSpec> buttons(12, Button("セーブ", 0, 0));
    const std::string text = TableOf(buttons);
    screens::SSystemButtonTable table;
    ASSERT_EQ(screens::ParseSystemButtonTable(text.data(), static_cast<int>(text.size()), table),
              1);
    EXPECT_EQ(table.buttons.size(), 12u);
    EXPECT_EQ(table.top_level_count, 10);
    EXPECT_EQ(table.top_level[9], 9);
    EXPECT_EQ(table.buttons[11].parent, SSystemButton::kTopLevel);
}

TEST(SystemButtonTable, ShortAndEmptyTables) {
    const std::string full = TableOf({Button("セーブ", 0, 0)});
    const struct {
        const char* name;
        std::string text;
        int result;
        size_t pictures;
        size_t buttons;
    } cases[] = {
        {"no data", "", 0, 0, 0},
        {"ends inside the pictures", "h\r\nh\r\n0,a.png\r\n1,b.png\r\n", 0, 2, 0},
        {"no buttons", "h\r\nh\r\n0,a.png\r\n□画像定義終了\r\n", 1, 1, 0},
        {"no end of the buttons", full.substr(0, full.find("□定義終了")), 1, 3, 1},
        {"a group cut short", full.substr(0, full.find("s,0,0,0,0,20")), 1, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens::SSystemButtonTable table;
        EXPECT_EQ(
            screens::ParseSystemButtonTable(c.text.data(), static_cast<int>(c.text.size()), table),
            c.result);
        EXPECT_EQ(table.pictures.size(), c.pictures);
        EXPECT_EQ(table.buttons.size(), c.buttons);
    }
}

TEST_F(SystemButtonsTest, SetButtonVisibleCountsTopLevelButtonsOnly) {
    StartWith({Button("バー", 0, 0), Button("セーブ", 0, 0, "0"), Button("ロード", 0, 0)});
    EXPECT_EQ(bar_.GetTopLevelCount(), 2);
    EXPECT_EQ(bar_.SetButtonVisible(1, 0), 1);
    EXPECT_EQ(bar_.GetButton(2)->visible, 0);
    EXPECT_EQ(bar_.SetButtonVisible(2, 0), 0);
    EXPECT_EQ(bar_.SetButtonVisible(-1, 0), 0);
    EXPECT_EQ(bar_.GetButtonVisible(5), 0);
}

}  // namespace
