// The back-log screen over a small installed game: what it opens on, scrolling by keys, wheel
// and scroll bar, leaving past the newest entry, the full ring, name plates and the replay of
// a page's voices.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../graphics/png_fixture.h"
#include "../sound/sound_device_fixture.h"
#include "full_screen_fixture.h"
#include "lib/lib_scrambler.h"
#include "screens/history.h"
#include "sound_rig.h"

namespace {

using testing_support::FullScreenScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;
using testing_support::SoundRig;
using testing_support::TapKey;

constexpr int kRightEdge = CGameMain::kScreenWidth;
constexpr uintptr_t kWheelAway = uintptr_t{120} << 16;
constexpr uintptr_t kWheelToward = uintptr_t{0xFF88} << 16;  // -120

// Three pages go into the log: the first voiced on channels 4 and 6 and spoken by a speaker
// the name list knows, the third by one it does not; the fourth is on screen.
constexpr char kPages[] =
    "<SoundPlay 4,a.wav,OFF,0><SoundPlay 6,b.wav,OFF,0>【葵】一つ目<KW><WinClear>"
    "二つ目<KW><WinClear>【旅人】三つ目<KW><WinClear>四つ目<KW>";

class BacklogScreenTest : protected SoundRig, public FullScreenScenario {
  protected:
    BacklogScreenTest() {
        app_.GetSoundManager().Init(nullptr);
        const std::vector<uint8_t> voice =
            testing_support::MakeWave(1, 22050, std::vector<int16_t>(22050, 900));
        for (const char* name : {"a.wav", "b.wav"}) {
            AddFile(core::kSoundArchive, name, std::string(voice.begin(), voice.end()));
        }
        AddFile(core::kDataArchive, "name.csv",
                "名前,1,2,3,x,y,幅,高さ\r\n葵,0,0,0,0,0,192,57\r\n");
        AddFile(core::kPictureArchive, "name.png", graphics_test::SolidPng(192, 57, 200, 20, 20));
        // Slot 0, the wheel turned away, scrolls the log; slot 8, Backspace, opens it.
        std::string keys = "入力,動作\r\nホイール奥,履歴スクロール\r\n";
        for (int slot = 1; slot < 8; ++slot) {
            keys += "-,\r\n";
        }
        keys += "BackSpace,バックログ\r\n";
        tools::ScrambleLib(reinterpret_cast<uint8_t*>(keys.data()), keys.size(),
                           core::kLibTableKey);
        AddFile(core::kLibraryArchive, "system2.lib", keys);
    }
    // Plays the pages, each shown at once and ended by a click, up to the fourth.
    void PlayPages(const std::string& script = kPages) {
        MoveMouse(0, 0);
        StartWithFadeSurfaces(script);
        ReadPages();
    }
    // Each page shown at once and ended by a click, until three are in the log.
    void ReadPages() {
        game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
        Frame();
        while (game_->GetBacklogCount() < 3 && game_->GetKeyWait()) {
            Click();
            Frame(2);
        }
    }

    bool IsRunning() { return Shown(history_); }
    // Frames until the fade in has ended and the screen runs.
    void SettleIn() {
        ASSERT_TRUE(RunUntil([&] { return IsRunning(); }, 30)) << "the back log never ran";
    }
    void OpenLog() {
        ASSERT_EQ(game_->OpenBacklog(), 1);
        SettleIn();
    }
    // Frames until the game runs again after the fade back.
    void SettleOut() {
        for (int frames = 0; frames < 30 && !game_->IsRunning(); ++frames) {
            Frame();
        }
    }
    // The mouse moves to (x, y) and clicks within the same frame.
    void MoveAndClick(int x, int y) {
        MoveMouseOverScreens(x, y);
        ClickHere();
    }

    CHistory& history_ = app_.GetHistory();
};

TEST_F(BacklogScreenTest, OpensOnTheNewestEntryAndEachInputScrollsOrLeaves) {
    // Inputs from the newest entry (index 2) and from the oldest (index 0).
    struct Case {
        const char* what;
        int from;
        uint32_t message;
        uintptr_t wparam;
        int index;
        bool leaves;
    };
    const Case cases[] = {
        {"Page Up at the newest", 2, platform::WM_KEYDOWN, platform::VK_PRIOR, 1, false},
        {"Page Up at the oldest", 0, platform::WM_KEYDOWN, platform::VK_PRIOR, 0, false},
        {"Page Down at the oldest", 0, platform::WM_KEYDOWN, platform::VK_NEXT, 1, false},
        // Past the newest entry the screen leaves; the index stays on the newest.
        {"Page Down at the newest", 2, platform::WM_KEYDOWN, platform::VK_NEXT, 2, true},
        {"wheel away at the newest", 2, platform::WM_MOUSEWHEEL, kWheelAway, 1, false},
        {"wheel away at the oldest", 0, platform::WM_MOUSEWHEEL, kWheelAway, 0, false},
        {"wheel toward at the oldest", 0, platform::WM_MOUSEWHEEL, kWheelToward, 1, false},
        {"wheel toward at the newest", 2, platform::WM_MOUSEWHEEL, kWheelToward, 2, true},
    };
    PlayPages();
    ASSERT_EQ(game_->GetBacklogCount(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLog();
        EXPECT_EQ(history_.GetIndex(), 2);
        EXPECT_EQ(history_.GetThumb(), CHistory::kThumbRange);
        // Only the newest entry is rendered, at the top.
        EXPECT_EQ(history_.GetRow(0).y, 40);
        EXPECT_EQ(history_.GetRow(1).height, 0);
        for (int i = 2; i > c.from; --i) {
            TapKey(platform::VK_PRIOR);
        }
        SendToScreens(c.message, c.wparam);
        EXPECT_EQ(history_.GetIndex(), c.index);
        EXPECT_EQ(history_.GetThumb(), c.index * CHistory::kThumbRange / 2);
        EXPECT_EQ(history_.GetState() == CHistory::kLeave, c.leaves);
        if (!c.leaves) {
            // The rows follow the index: one entry more below the top for each step up.
            EXPECT_GT(history_.GetRow(2 - c.index).height, 0);
            EXPECT_EQ(history_.GetRow(3 - c.index).height, 0);
            SendToScreens(platform::WM_RBUTTONUP);
        }
        SettleOut();
        EXPECT_TRUE(game_->IsRunning());
        EXPECT_FALSE(app_.GetTaskList().Contains(&history_));
    }
}

TEST_F(BacklogScreenTest, OneEntryKeepsTheThumbAtTheTopAndAnyStepDownLeaves) {
    PlayPages("一つ目<KW><WinClear>二つ目<KW>");
    Click();
    Frame(2);
    ASSERT_EQ(game_->GetBacklogCount(), 1);
    OpenLog();
    EXPECT_EQ(history_.GetThumb(), 0);
    TapKey(platform::VK_PRIOR);
    EXPECT_EQ(history_.GetIndex(), 0);
    EXPECT_EQ(history_.GetThumb(), 0);
    SendToScreens(platform::WM_MOUSEWHEEL, kWheelToward);
    EXPECT_EQ(history_.GetState(), CHistory::kLeave);
    EXPECT_EQ(history_.GetThumb(), 0);
}

TEST_F(BacklogScreenTest, RefusedWhileEmptyAndWhileLayerEffectsRun) {
    AddFile(core::kPictureArchive, "pic.png", graphics_test::SolidPng(8, 8, 1, 2, 3));
    PlayPages(
        "一つ目<KW><WinClear><ImageCreate 2><ImageLoad 1,pic.png,0,0><ImageFade 1,20>"
        "二つ目<KW>");
    Frame();
    ASSERT_EQ(game_->GetBacklogCount(), 1);
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 1);
    EXPECT_EQ(game_->OpenBacklog(), 0);
    EXPECT_TRUE(game_->IsRunning());
    Frame(25);
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
    EXPECT_EQ(game_->OpenBacklog(), 1);
}

TEST_F(BacklogScreenTest, TheEmptyLogRefusesTheScreen) {
    PlayPages("一つ目<KW>");
    EXPECT_EQ(game_->OpenBacklog(), 0);
    EXPECT_EQ(history_.Open(game_, nullptr), 0);
    EXPECT_TRUE(game_->IsRunning());
}

TEST_F(BacklogScreenTest, TheBacklogKeyAndTheWheelOpenIt) {
    struct Case {
        const char* what;
        uint32_t message;
        uintptr_t wparam;
    };
    const Case cases[] = {
        {"Backspace released", platform::WM_KEYUP, platform::VK_BACK},
        {"wheel away", platform::WM_MOUSEWHEEL, kWheelAway},
    };
    PlayPages();
    game_->GetSettings()[SGameSettings::kWheel] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app_.OnMessage(nullptr, c.message, c.wparam, 0);
        SettleIn();
        SendToScreens(platform::WM_RBUTTONUP);
        SettleOut();
    }
}

TEST_F(BacklogScreenTest, AFullRingStartsAtTheOldestEntryItKeeps) {
    PlayPages("<KW>");
    SMessageWindow window = {};
    for (int push = 0; push < 105; ++push) {
        char voice[16];
        std::snprintf(voice, sizeof voice, "v%03d.wav", push);
        game_->RecordPageVoice(4, voice);
        game_->PushBacklog(window);
    }
    ASSERT_EQ(game_->GetBacklogCount(), 99);
    OpenLog();
    EXPECT_EQ(history_.GetIndex(), 98);
    EXPECT_STREQ(history_.GetRow(0).voices[0], "v104.wav");
    // The scroll bar's track held at its top shows the oldest kept entry: the one after the
    // ring position.
    MoveMouseOverScreens(kRightEdge - 20, 39);
    SendToScreens(platform::WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(history_.GetIndex(), 0);
    EXPECT_STREQ(history_.GetRow(0).voices[0], "v006.wav");
    EXPECT_STREQ(history_.GetRow(1).voices[0], "v007.wav");
    // Dragged to the bottom of the track: the newest again.
    MoveMouseOverScreens(kRightEdge - 20, 39 + 692);
    Frame();
    EXPECT_EQ(history_.GetIndex(), 98);
    EXPECT_EQ(history_.GetThumb(), CHistory::kThumbRange);
    SendToScreens(platform::WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(history_.IsDragging(), 0);
    // A tap on the track, pressed and released within one frame, moves there too.
    MoveAndClick(kRightEdge - 20, 39);
    EXPECT_EQ(history_.GetIndex(), 0);
    EXPECT_EQ(history_.IsDragging(), 0);
}

TEST_F(BacklogScreenTest, AVoiceButtonPlaysItsPageVoicesAndLeavingStopsThem) {
    PlayPages();
    OpenLog();
    TapKey(platform::VK_PRIOR);
    TapKey(platform::VK_PRIOR);
    ASSERT_EQ(history_.GetIndex(), 0);
    const SBacklogRow& voiced = history_.GetRow(0);
    EXPECT_EQ(voiced.voice_x, 196);
    EXPECT_EQ(voiced.voice_y, voiced.y + 15);
    EXPECT_STREQ(voiced.voices[0], "a.wav");
    EXPECT_STREQ(voiced.voices[2], "b.wav");
    EXPECT_EQ(history_.GetRow(1).voice_x, 0);
    // The button answers over 20 x 20 pixels from its corner.
    MoveAndClick(voiced.voice_x + 20, voiced.voice_y + 20);
    for (int channel = 4; channel <= 17; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(game_->GetScreenChannel(channel)->IsPlaying(), channel == 4 || channel == 6);
    }
    SendToScreens(platform::WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(game_->GetScreenChannel(4)->IsPlaying(), 0);
    EXPECT_EQ(game_->GetScreenChannel(6)->IsPlaying(), 0);
}

TEST_F(BacklogScreenTest, KnownSpeakersGetTheirNamePlate) {
    PlayPages();
    OpenLog();
    TapKey(platform::VK_PRIOR);
    TapKey(platform::VK_PRIOR);
    Frame();
    // Entry 0 is spoken by a speaker of the name list, entry 2 by one it does not know.
    const SBacklogRow& known = history_.GetRow(0);
    const SBacklogRow& unknown = history_.GetRow(2);
    ASSERT_GT(unknown.height, 0);
    EXPECT_EQ(ScreenPixel(100, known.y + 30), 0xC81414u);
    EXPECT_NE(ScreenPixel(100, unknown.y + 30), 0xC81414u);
    // Each entry is 40 pixels plus each of its lines with 14 between.
    const int line = game_->GetBacklogEntry(0)->layout.line_heights[0];
    EXPECT_GT(line, 0);
    EXPECT_EQ(known.height, 40 + line + 14);
    EXPECT_EQ(history_.GetRow(1).y, known.y + known.height);
}

}  // namespace

// The return to the title takes the screens over the game down at once, also in the middle of
// their fade in, and none of them brings the game back.
TEST_F(BacklogScreenTest, TheReturnToTheTitleAbortsTheScreensOverTheGame) {
    struct Case {
        const char* what;
        bool settled;
    };
    PlayPages();
    for (const Case& c : {Case{"running", true}, Case{"fading in", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(game_->OpenBacklog(), 1);
        if (c.settled) {
            SettleIn();
        } else {
            Frame();
        }
        game_->ReturnToTitle();
        Frame(30);
        EXPECT_FALSE(app_.GetTaskList().Contains(&history_));
        EXPECT_FALSE(game_->IsRunning());
        // The title has opened; it goes, and a new game starts.
        EXPECT_TRUE(app_.GetTitle().IsOpen());
        app_.GetTitle().Abort();
        Frame();
        StartNewGame();
        ReadPages();
    }
}
