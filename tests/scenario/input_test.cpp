/*
 * Feeds window messages straight into the application and reads the outcome from the game's state,
 * mostly from the master mute, which flips once for each action that gets through. A message
 * passes from input to slot and from slot to the action bound in the key table, so tests load a
 * table before sending anything that depends on it. Actions take effect inside the call, but the
 * script moves on only when frames are run afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/key_config.h"
#include "game_fixture.h"

namespace {

using namespace platform;
using testing_support::GameScenario;

class InputTest : public GameScenario {
  protected:
    // The answer is 1 when the application has taken the message and 0 when it is left to the
    // window's default handling.
    intptr_t Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
        return app_.OnMessage(nullptr, message, wparam, lparam);
    }
    // Binds `slot` alone to `keyword`.
    void BindOnly(int slot, const char* keyword) {
        // A row's position decides its slot, after one header line. The first column is the same
        // "s" throughout, and the other slots get an empty action.
        std::string table = "slot,action\r\n";
        for (int i = 0; i < CKeyConfig::kSlotCount; ++i) {
            table += std::string("s,") + (i == slot ? keyword : "") + "\r\n";
        }
        app_.GetKeyConfig().Load(table.data(), static_cast<int>(table.size()));
    }
};

struct Source {
    const char* name;
    uint32_t press;  // 0: the input has no press
    uint32_t release;
    uintptr_t wparam;
    int slot;
};

// The turn sits in the upper 16 bits of wparam. Narrowing it first keeps a negative turn from
// filling the bits above: -120 becomes 0xFF88 and then 0xFF880000.
constexpr uintptr_t WheelTurn(int delta) {
    return static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16;
}

// Some slots have two inputs: Enter and the wheel toward the user share 4, Delete and the middle
// button share 9. The function keys run from 16 for F1 to 27 for F12.
const Source kSources[] = {
    {"wheel away", 0, WM_MOUSEWHEEL, WheelTurn(WHEEL_DELTA), 0},
    {"left button", WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 2},
    {"right button", WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 3},
    {"Enter", WM_KEYDOWN, WM_KEYUP, VK_RETURN, 4},
    {"wheel toward", 0, WM_MOUSEWHEEL, WheelTurn(-WHEEL_DELTA), 4},
    {"Space", WM_KEYDOWN, WM_KEYUP, VK_SPACE, 5},
    {"Ctrl", WM_KEYDOWN, WM_KEYUP, VK_CONTROL, 6},
    {"Shift", WM_KEYDOWN, WM_KEYUP, VK_SHIFT, 7},
    {"Backspace", WM_KEYDOWN, WM_KEYUP, VK_BACK, 8},
    {"Delete", WM_KEYDOWN, WM_KEYUP, VK_DELETE, 9},
    {"middle button", WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 9},
    {"Insert", WM_KEYDOWN, WM_KEYUP, VK_INSERT, 10},
    {"Home", WM_KEYDOWN, WM_KEYUP, VK_HOME, 11},
    {"End", WM_KEYDOWN, WM_KEYUP, VK_END, 12},
    {"Page Up", WM_KEYDOWN, WM_KEYUP, VK_PRIOR, 13},
    {"Page Down", WM_KEYDOWN, WM_KEYUP, VK_NEXT, 14},
    {"Esc", WM_KEYDOWN, WM_KEYUP, VK_ESCAPE, 15},
    {"F1", WM_KEYDOWN, WM_KEYUP, VK_F1, 16},
    {"F12", WM_KEYDOWN, WM_KEYUP, VK_F12, 27},
    {"S", WM_KEYDOWN, WM_KEYUP, 'S', 28},
    {"L", WM_KEYDOWN, WM_KEYUP, 'L', 29},
    {"O", WM_KEYDOWN, WM_KEYUP, 'O', 30},
};

TEST_F(InputTest, EachInputReachesItsSlotsActionOnReleaseOnly) {
    StartGame("a<KW>b");
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        // The master mute toggle stands for any action: bound to the source's slot only.
        BindOnly(source.slot, "ＢＧＭ");
        // Read afresh for each input, because every round leaves the mute flipped.
        const int muted = game_->GetMasterMute();
        if (source.press != 0) {
            Send(source.press, source.wparam);
            Send(source.press, source.wparam);  // held keys repeat their press
            EXPECT_EQ(game_->GetMasterMute(), muted);
        }
        Send(source.release, source.wparam);
        EXPECT_EQ(game_->GetMasterMute(), 1 - muted);
        // Bound to another slot, the same input does nothing.
        BindOnly(source.slot == 1 ? 31 : 1, "ＢＧＭ");
        Send(source.release, source.wparam);
        EXPECT_EQ(game_->GetMasterMute(), 1 - muted);
    }
}

TEST_F(InputTest, UnboundKeysAndTheWheelOutsidePlayGoOnToTheWindow) {
    AddScript("main.txt", "a<KW>b");
    Install();
    BindOnly(0, "ＢＧＭ");
    // No game running: the wheel is not taken and does nothing.
    EXPECT_EQ(Send(WM_MOUSEWHEEL, WheelTurn(WHEEL_DELTA)), 0);
    EXPECT_EQ(game_->GetMasterMute(), 0);
    StartNewGame();
    // With the wheel setting off, a turn is passed on even during play, although its slot is
    // bound.
    game_->GetSettings()[SGameSettings::kWheel] = 0;
    EXPECT_EQ(Send(WM_MOUSEWHEEL, WheelTurn(WHEEL_DELTA)), 0);
    EXPECT_EQ(game_->GetMasterMute(), 0);
    game_->GetSettings()[SGameSettings::kWheel] = 1;
    EXPECT_EQ(Send(WM_MOUSEWHEEL, WheelTurn(WHEEL_DELTA)), 1);
    EXPECT_EQ(game_->GetMasterMute(), 1);
    EXPECT_EQ(Send(WM_KEYUP, 'Q'), 0);
}

TEST_F(InputTest, EnterAndTheLeftButtonEndAPage) {
    StartGame("a<KW>b<KW>c<KW>d");
    // Rows count from slot 0 after the header, so the left button's slot 2 gets 決定 and Enter's
    // slot 4 gets 決定2. The table may end before the last slot.
    const std::string table = "h\r\nw,\r\nn,\r\nl,決定\r\nr,取消\r\ne,決定2\r\n";
    app_.GetKeyConfig().Load(table.data(), static_cast<int>(table.size()));
    Frame();
    ASSERT_EQ(Upcoming(1), "b");
    Send(WM_KEYDOWN, VK_RETURN);
    Frame(3);
    EXPECT_EQ(Upcoming(1), "b");  // a press alone does nothing
    Send(WM_KEYUP, VK_RETURN);
    // The release only requests the next page, and the script reaches it in the frames that
    // follow.
    Frame(2);
    EXPECT_EQ(Upcoming(1), "c");
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    Frame(2);
    EXPECT_EQ(Upcoming(1), "d");
}

TEST_F(InputTest, PlayActionsDoNothingWithoutAGame) {
    AddScript("main.txt", "<SystemIcon ON>a<KW>b<KW>c");
    Install();
    // Skip (6) and auto (5) only act whilst the game runs; the answer is 1 all the same.
    EXPECT_EQ(app_.DoAction(6, 0), 1);
    EXPECT_EQ(app_.DoAction(5, 0), 1);
    EXPECT_EQ(game_->GetSkipMode(), 0);
    EXPECT_EQ(game_->GetAutoMode(), 0);
    StartNewGame();
    Frame(2);
    EXPECT_EQ(app_.DoAction(5, 1), 0);  // a press
    EXPECT_EQ(app_.DoAction(5, 0), 1);
    EXPECT_EQ(game_->GetAutoMode(), 1);
    EXPECT_EQ(app_.DoAction(5, 0), 1);
    EXPECT_EQ(game_->GetAutoMode(), 0);
    // Neither 0 nor 29 is an action, so both answer 0 even with a game running.
    EXPECT_EQ(app_.DoAction(0, 0), 0);
    EXPECT_EQ(app_.DoAction(29, 0), 0);
}

// Mouse moves and key releases stay queued in every case. A press also keeps the first queued
// release of its own button, without which the button would seem held, but drops the second.
TEST_F(InputTest, AButtonEventDropsQueuedPressesAndReleasesButThePressOwnRelease) {
    const std::vector<uint32_t> queued = {WM_KEYDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONUP,
                                          WM_KEYUP,   WM_LBUTTONUP, WM_RBUTTONUP};
    const struct {
        const char* what;
        uint32_t message;
        std::vector<uint32_t> kept;
    } cases[] = {
        {"left press", WM_LBUTTONDOWN, {WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYUP}},
        {"right press", WM_RBUTTONDOWN, {WM_MOUSEMOVE, WM_RBUTTONUP, WM_KEYUP}},
        {"left release", WM_LBUTTONUP, {WM_MOUSEMOVE, WM_KEYUP}},
        {"right release", WM_RBUTTONUP, {WM_MOUSEMOVE, WM_KEYUP}},
    };
    StartGame("a<KW>b");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t message : queued) {
            // Input puts messages in the queue, whereas Send bypasses it, so the event under test
            // is handled with all seven still waiting.
            windows_.Input({nullptr, message, 0, 0});
        }
        Send(c.message);
        WindowMessage left;
        std::vector<uint32_t> messages;
        // Emptying the queue also gives the next case a clean start.
        while (windows_.PeekMessage(left)) {
            messages.push_back(left.message);
        }
        EXPECT_EQ(messages, c.kept);
    }
}

TEST_F(InputTest, TheCloseBoxAsksTheQuitQuestion) {
    StartGame("<SystemIcon ON>a<KW>b<KW>c");
    Frame(2);
    ASSERT_EQ(game_->SetAutoMode(1), 1);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE), 1);
    EXPECT_EQ(app_.GetQuitState(), 1);
    // Asking the question ends auto mode, so the text does not run on behind it.
    EXPECT_EQ(game_->GetAutoMode(), 0);
    // Answering 1 keeps the screen saver from starting, and for the erase message it tells the
    // system that the background needs no painting.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 1);
    EXPECT_EQ(Send(WM_ERASEBKGND), 1);
}

}  // namespace
