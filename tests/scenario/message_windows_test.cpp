// The message windows drawn by the message drawing task over the scene: the reveal at the
// player's text speed, the frame, the speaker plate or face, and when nothing is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../graphics/png_fixture.h"
#include "core/engine_time.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "script/message_text.h"

namespace {

using testing_support::GameScenario;

constexpr int kWindowX = 100;
constexpr int kWindowY = 500;

using graphics_test::SolidPng;

class MessageWindowsTest : public GameScenario {
  protected:
    MessageWindowsTest() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        AddFile(core::kPictureArchive, "frame.png", SolidPng(800, 200, 0x10, 0x20, 0x40));
        AddFile(core::kPictureArchive, "name.png", SolidPng(192, 114, 0x00, 0xC0, 0x00));
        AddFile(core::kPictureArchive, "okuri.png", SolidPng(40, 41, 0xFF, 0xFF, 0x00));
        AddFile(core::kDataArchive, "name.csv", "name,a,b,c,x,y,w,h\r\n葵,0,0,0,0,57,192,57\r\n");
    }
    ~MessageWindowsTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // Plays `script` after a set-up that shows window 0 at a known place, with the back buffer
    // made so that what is drawn can be looked at.
    void Play(const std::string& script, int text_speed) {
        // The last item of a script is not carried out: "end" follows the last stop.
        AddScript("main.txt", "<WinPos 100,500><WinMsgHome 20,10><WinFrame ON>" + script + "end");
        Install();
        ASSERT_EQ(app_.GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                         kSurfaceFormat8888),
                  0);
        game_->GetSettings()[SGameSettings::kTextSpeed] = text_speed;
        StartNewGame();
        Frame();
    }
    uint32_t Screen(int x, int y) {
        CDirectDrawSurface& back = *app_.GetDraw().GetBackBuffer();
        uint32_t v;
        std::memcpy(&v, back.Lock() + y * back.GetPitch() + x * 4, 4);
        return v & 0xFFFFFF;
    }
    // Opaque white blended in: one below 255 in each channel (the blend's rounding).
    static bool IsWhite(uint32_t pixel) { return (pixel & 0xF0F0F0) == 0xF0F0F0; }
    int Revealed(int n) { return game_->GetWindow(n).layout.revealed_count; }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

struct SpeedCase {
    int speed;
    int frames;
    int revealed;
};

class TextSpeedTest : public MessageWindowsTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(TextSpeedTest, CharactersStartAtTheTextSpeed) {
    Play("abcdefghijklmnopqrstuvwxyz<KW>", GetParam().speed);
    Frame(GetParam().frames - 1);
    EXPECT_EQ(Revealed(0), GetParam().revealed);
}

// Speeds 0 to 7 start one character every 8 - speed drawn windows, 8 every frame, 9 the page.
INSTANTIATE_TEST_SUITE_P(Speeds, TextSpeedTest,
                         testing::Values(SpeedCase{0, 7, 0}, SpeedCase{0, 8, 1},
                                         SpeedCase{0, 16, 2}, SpeedCase{3, 10, 2},
                                         SpeedCase{7, 5, 5}, SpeedCase{8, 5, 5},
                                         SpeedCase{9, 1, 26}, SpeedCase{-4, 8, 1},
                                         SpeedCase{40, 1, 26}));

TEST_F(MessageWindowsTest, WindowsWithTextShareOneDivider) {
    Play("<WinCurrent 1>abcdefgh<WinCurrent 0>abcdefgh<KW>", 0);
    Frame(7);
    EXPECT_EQ(Revealed(0) + Revealed(1), 2);
}

TEST_F(MessageWindowsTest, TheWholePageAtOnceStampsTheAutoTimer) {
    Play("abc<KW>", 9);
    EXPECT_EQ(Revealed(0), 3);
    EXPECT_EQ(static_cast<uint32_t>(game_->GetSettings()[SGameSettings::kAutoStamp]), GetTime());
    EXPECT_EQ(game_->GetWindow(0).layout.cells[0].fade, 10);
}

TEST_F(MessageWindowsTest, FrameTextAndWaitIconAreDrawnAndHiddenByThePlayer) {
    Play("abc<KW>", 9);
    Frame();
    EXPECT_EQ(Screen(kWindowX + 700, kWindowY + 150), 0x102040u);  // the frame
    // The characters stand at (20, 24) inside the window, 11 pixels apart.
    bool text = false;
    for (int x = kWindowX + 20; x < kWindowX + 53; ++x) {
        for (int y = kWindowY + 24; y < kWindowY + 46; ++y) {
            text = text || IsWhite(Screen(x, y));
        }
    }
    EXPECT_TRUE(text);
    EXPECT_EQ(Screen(kWindowX + 42 + 30 + 5, kWindowY + 24 + 5) & 0xF0F0F0, 0xF0F000u);

    game_->SetWindowsHidden(1);
    Frame(2);
    for (const auto& [x, y] : {std::pair{700, 150}, std::pair{77, 29}, std::pair{25, 30}}) {
        EXPECT_EQ(Screen(kWindowX + x, kWindowY + y), 0u) << x << "," << y;
    }
    game_->SetWindowsHidden(0);
    Frame(2);
    EXPECT_EQ(Screen(kWindowX + 700, kWindowY + 150), 0x102040u);

    // Neither in scene mode 1 nor whilst the drawing task is suspended.
    game_->SetSceneMode(1);
    Frame();
    EXPECT_EQ(Screen(kWindowX + 700, kWindowY + 150), 0u);
    game_->SetSceneMode(0);
    game_->HideSystemButtons(1);
    app_.GetTaskList().RunPass(1);
    EXPECT_EQ(Screen(kWindowX + 700, kWindowY + 150), 0u);
    Frame();  // play goes on: the request brings the task back
    Frame();
    EXPECT_EQ(Screen(kWindowX + 700, kWindowY + 150), 0x102040u);
}

TEST_F(MessageWindowsTest, ASpeakerInTheNameListShowsItsPlate) {
    Play("【葵】\r\nabc<KW><WinClear>\r\n【案内】\r\ndef<KW>", 9);
    Frame();
    // The row's rectangle of the name sheet at (40, 140) inside the window.
    EXPECT_EQ(Screen(kWindowX + 45, kWindowY + 145), 0x00C000u);
    Click();
    Frame(3);
    EXPECT_STREQ(game_->GetWindow(0).layout.speaker_name, "案内");
    EXPECT_NE(Screen(kWindowX + 45, kWindowY + 145), 0x00C000u);
    // The rendered plate at (6, 6): the name's characters in white.
    bool plate = false;
    for (int x = kWindowX + 6; x < kWindowX + 6 + 128; ++x) {
        for (int y = kWindowY + 6; y < kWindowY + 6 + 36; ++y) {
            plate = plate || IsWhite(Screen(x, y));
        }
    }
    EXPECT_TRUE(plate);
}

}  // namespace
