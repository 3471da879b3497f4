// The yes/no box, the timed wait, the panic screen and the layout tables, on a small installed
// game played frame by frame on the manual clock.
#include <gtest/gtest.h>

#include <string>

#include "../effects/transition_fixture.h"
#include "core/archive_slots.h"
#include "game_fixture.h"
#include "screen_input.h"
#include "screens/layout_row.h"
#include "screens/panic_manager.h"
#include "screens/time_wait.h"
#include "screens/yes_no_manager.h"
#include "script/game_settings.h"

namespace {

using testing_support::GameScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;
using testing_support::TapKey;

using effects_test::Owner;

// Inside the yes and the no button of the standard layout.
constexpr int kYesX = 240 + 79 + 10;
// With these sums the yes point is (329, 371) and the no point (530, 371). The tests park the
// mouse at (0, 0), which is over neither button.
constexpr int kNoX = 240 + 280 + 10;
constexpr int kButtonY = 297 + 64 + 10;
// Six frames of fading in, then one at full opacity that chooses by the mouse position.
constexpr int kFramesUntilStanding = 7;

// Fixture with the game already installed, so a test can ask its question at once. Input goes in
// through the dispatcher and takes effect when Frame() next runs the game.
class ScreenTasks : public GameScenario {
  protected:
    // The tests draw onto a back buffer held in system memory, which lets the darkening test read
    // its pixels. The mouse object is global and would keep the position an earlier test left, and
    // the box chooses by that position, so it is moved away here.
    void SetUp() override {
        Install();
        ASSERT_EQ(app_.GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                         kSurfaceFormat8888),
                  0);
        MoveMouseOverScreens(0, 0);
    }

  public:
    // Public because the input lambdas in the case table reach the fixture through a plain
    // ScreenTasks&, and a test class derived from it may not call a protected member that way.
    void LeftClick() {
        SendToScreens(platform::WM_LBUTTONDOWN);
        SendToScreens(platform::WM_LBUTTONUP);
    }

  protected:
    // Frames until the box is gone; -1 when it stays.
    int FramesUntilClosed(int limit = 20) {
        // The count includes the frame in which the box disappears, so a box that closes in the
        // very next frame gives 1.
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (box_.IsShown() == 0) {
                return frames;
            }
        }
        return -1;
    }

    CYesNoManager& box_ = app_.GetYesNo();
};

// Covers one question from Ask() to the answer being taken, with the frame counts that the other
// tests rely on.
TEST_F(ScreenTasks, YesNoBoxFadesInOverSixFramesAndOutOverSix) {
    ASSERT_EQ(box_.Ask(0), 1);
    EXPECT_EQ(box_.IsShown(), 1);
    EXPECT_EQ(game_->IsYesNoOpen(), 1);
    // Opacity rises by 50 a frame and stops at 255: five frames reach 250, and the sixth is cut
    // from 300 to 255.
    for (int alpha : {50, 100, 150, 200, 250, 255}) {
        Frame();
        EXPECT_EQ(box_.GetAlpha(), alpha);
    }
    Frame();  // the first standing frame chooses by the mouse
    TapKey(platform::VK_ESCAPE);
    Frame();  // the standing box takes the answer and starts closing
    // The frame that took the Escape has already run, so the six counted here are the fade-out
    // alone.
    EXPECT_EQ(FramesUntilClosed(), 6);
    EXPECT_EQ(game_->IsYesNoOpen(), 0);
    EXPECT_EQ(box_.TakeAnswer(), script::YesNoBox::kNo);
    EXPECT_EQ(box_.TakeAnswer(), 0) << "an answer reaches one asker only";
}

TEST_F(ScreenTasks, YesNoBoxAnswersByKeysAndMouse) {
    struct Case {
        const char* what;
        void (*input)(ScreenTasks&);
        int answer;
    };
    // Each input is a lambda without captures, so it converts to the plain function pointer in
    // Case. The keys need two steps, an arrow to choose and Enter to decide, while Escape and a
    // click on a button decide by themselves.
    const Case cases[] = {
        {"Left then Enter",
         [](ScreenTasks&) { TapKey(platform::VK_LEFT), TapKey(platform::VK_RETURN); },
         script::YesNoBox::kYes},
        {"Right then Enter",
         [](ScreenTasks&) { TapKey(platform::VK_RIGHT), TapKey(platform::VK_RETURN); },
         script::YesNoBox::kNo},
        {"Esc", [](ScreenTasks&) { TapKey(platform::VK_ESCAPE); }, script::YesNoBox::kNo},
        {"click on yes",
         [](ScreenTasks& t) {
             MoveMouseOverScreens(kYesX, kButtonY);
             t.LeftClick();
         },
         script::YesNoBox::kYes},
        {"click on no",
         [](ScreenTasks& t) {
             MoveMouseOverScreens(kNoX, kButtonY);
             t.LeftClick();
         },
         script::YesNoBox::kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mouse cases leave the pointer on a button. Without this move, the next question
        // would begin with that button chosen by the first standing frame.
        MoveMouseOverScreens(0, 0);
        ASSERT_EQ(box_.Ask(2), 1);
        // The input must come after the frame that chooses by the mouse; sent earlier, an arrow
        // key's choice could be replaced by that frame.
        Frame(kFramesUntilStanding);
        c.input(*this);
        ASSERT_GT(FramesUntilClosed(), 0);
        EXPECT_EQ(box_.TakeAnswer(), c.answer);
    }
}

// Ask() returns 0 while a question is open. Enter and a click then decide nothing, as no button is
// chosen, and the box must survive ten more frames. The final Escape shows that it still takes an
// answer.
TEST_F(ScreenTasks, YesNoBoxIgnoresEnterWithoutChoiceAndRefusesASecondQuestion) {
    ASSERT_EQ(box_.Ask(0), 1);
    EXPECT_EQ(box_.Ask(7), 0);
    Frame(kFramesUntilStanding);
    TapKey(platform::VK_RETURN);
    LeftClick();  // the mouse is over neither button
    EXPECT_EQ(FramesUntilClosed(10), -1);
    TapKey(platform::VK_ESCAPE);
    EXPECT_GT(FramesUntilClosed(), 0);
}

TEST_F(ScreenTasks, YesNoBoxStartsEachQuestionWithoutAnAnswer) {
    ASSERT_EQ(box_.Ask(0), 1);
    Frame(kFramesUntilStanding);
    TapKey(platform::VK_LEFT);  // a choice of yes, never decided
    // GetResult() already shows the choice that is merely highlighted, before anything is decided.
    // The Escape that follows overrides it with no.
    ASSERT_EQ(box_.GetResult(), script::YesNoBox::kYes);
    TapKey(platform::VK_ESCAPE);
    ASSERT_GT(FramesUntilClosed(), 0);
    // The first asker never took its no; a new question must not inherit it.
    ASSERT_EQ(box_.Ask(2), 1);
    EXPECT_EQ(box_.GetResult(), 0);
    EXPECT_EQ(box_.TakeAnswer(), 0) << "no answer while the box is shown";
}

// With confirmations off, Ask() still returns 1 but the box is never shown and yes is ready
// without a frame being run. Callers can therefore use the same Ask() and TakeAnswer() sequence
// for each question type.
TEST_F(ScreenTasks, ConfirmationsOffAnswerYesAtOnce) {
    game_->GetSettings()[SGameSettings::kConfirm] = 0;
    for (int type = 0; type < CYesNoManager::kTypeCount; ++type) {
        ASSERT_EQ(box_.Ask(type), 1);
        EXPECT_EQ(box_.IsShown(), 0);
        EXPECT_EQ(box_.TakeAnswer(), script::YesNoBox::kYes);
    }
}

// Setting the quit state opens the question instead of ending the game, and a further close
// request is turned down with 0 while it is open.
TEST_F(ScreenTasks, QuitRequestGoesThroughTheBox) {
    app_.SetQuitState(1);
    EXPECT_EQ(app_.GetQuitState(), 1);
    EXPECT_EQ(box_.IsShown(), 1);
    EXPECT_EQ(app_.RequestClose(), 0) << "a second close request while the question is open";
}

TEST_F(ScreenTasks, YesNoBoxDarkensTheScreenUnderIt) {
    CDirectDrawSurface* screen = app_.GetDraw().GetBackBuffer();
    screen->Clear(200, 200, 200);
    ASSERT_EQ(box_.Ask(0), 1);
    Frame(7);  // six frames of fading in, then the standing box darkens by 63 of 256
    // Reads the first byte of the top-left pixel. Taking 63/256 off 200 once leaves about 150, but
    // the test asks only for darker than before and not black, so it does not depend on rounding.
    const uint8_t* corner = screen->Lock();
    ASSERT_NE(corner, nullptr);
    EXPECT_LT(corner[0], 200);
    EXPECT_GT(corner[0], 0);
    screen->Unlock();
}

TEST_F(ScreenTasks, TimedWaitEndsOnTheLevelFormulaOrAClick) {
    struct Case {
        uint32_t duration;
        uint32_t ends_after;
    };
    // The wait does not last exactly its duration: 5000 ms ends early at 4845, 100 ms ends late at
    // 128, and 0 still needs one millisecond. Each case checks the millisecond before the end as
    // well as the end itself.
    for (const Case c : {Case{5000, 4845}, Case{0, 1}, Case{100, 128}}) {
        SCOPED_TRACE(c.duration);
        Owner owner;
        CTimeWait& wait = app_.GetTimeWait();
        wait.Start(c.duration, &owner, &Owner::Done);
        clock_.Advance(c.ends_after - 1);
        app_.GetTaskList().RunPass(1);
        EXPECT_EQ(owner.calls, 0);
        clock_.Advance(1);
        app_.GetTaskList().RunPass(1);
        EXPECT_EQ(owner.calls, 1);
    }
    Owner owner;
    // The clock stands still from here on, so only the click can end this wait. The button's
    // release is enough, without a press before it.
    app_.GetTimeWait().Start(5000, &owner, &Owner::Done);
    SendToScreens(platform::WM_LBUTTONUP);
    app_.GetTaskList().RunPass(1);
    EXPECT_EQ(owner.calls, 1) << "a click ends the wait at once";
}

TEST_F(ScreenTasks, PanicScreenRunsEmptyOverEverything) {
    CPanicManager& panic = app_.GetPanic();
    panic.Setup(app_.GetDraw().GetBackBuffer(), &app_.GetPanicPicture());
    // Setup() puts the panic screen in the task list without showing it, so it takes part in each
    // frame while hidden. The frame at the end must get through with it there.
    EXPECT_TRUE(app_.GetTaskList().Contains(&panic));
    EXPECT_EQ(app_.IsPanicShown(), 0);
    Frame();
}

// Layout tables: field 2..5 the rectangle, 6..13 the sources of the four states.
std::string LayoutLine(int x, int y, int w, int h, int src) {
    // With src 100 the four source pairs are 100,110, 101,111, 102,112 and 103,113. As x and y
    // differ in every state, a reader that swaps or shifts columns is caught.
    std::string line = "r,0," + std::to_string(x) + "," + std::to_string(y) + "," +
                       std::to_string(w) + "," + std::to_string(h);
    for (int s = 0; s < 4; ++s) {
        line += "," + std::to_string(src + s) + "," + std::to_string(src + 10 + s);
    }
    return line + "\r\n";
}

// The ".lib" scrambling: every byte raised by the key text's first byte.
std::string Scramble(std::string text) {
    // The sum is computed as an int and cut back to one byte, so a high character wraps around
    // instead of growing.
    for (char& c : text) {
        c = static_cast<char>(c + core::kLibTableKey[0]);
    }
    return text;
}

// Has no SetUp() of its own, unlike ScreenTasks, because a table must be added to the archive
// before Install() is called.
class LayoutTables : public GameScenario {};

// The two heading lines are skipped and the first data line lands in rows[1]. The bound counts row
// 0 too, so a bound of 4 takes three of the five lines and must not write past the array.
TEST_F(LayoutTables, RowsAreReadByPositionUpToTheBound) {
    std::string table = "header,1\r\nnames\r\n";
    for (int r = 1; r <= 5; ++r) {
        table += LayoutLine(10 * r, 20 * r, 30, 40, 100 * r);
    }
    AddFile(core::kLibraryArchive, "short.lib", Scramble(table));
    Install();
    SLayoutRow rows[4];
    ASSERT_EQ(screens::ReadLayoutTable(app_, "short.lib", rows, 4), 1);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        for (int s = 0; s < 4; ++s) {
            const SLayoutBlock& b = rows[r].blocks[s];
            EXPECT_EQ(b.x, 10 * r);
            EXPECT_EQ(b.y, 20 * r);
            EXPECT_EQ(b.width, 30);
            EXPECT_EQ(b.height, 40);
            EXPECT_EQ(b.src_x, 100 * r + s);
            EXPECT_EQ(b.src_y, 100 * r + 10 + s);
        }
    }
    SLayoutRow longer[8];
    ASSERT_EQ(screens::ReadLayoutTable(app_, "short.lib", longer, 8), 1);
    EXPECT_EQ(longer[5].blocks[3].src_x, 503);
    EXPECT_EQ(longer[6].blocks[0].width, 0) << "rows the file lacks stay zero";
}

TEST_F(LayoutTables, MissingTableLeavesEveryRowZero) {
    Install();
    SLayoutRow rows[17];
    // A leftover value, to prove that the call clears the rows even when the table does not exist.
    // It still returns 1 then, so callers cannot tell a missing table by the result.
    rows[3].blocks[0].width = 99;
    ASSERT_EQ(screens::ReadLayoutTable(app_, "system4.lib", rows, 17), 1);
    for (const SLayoutRow& row : rows) {
        EXPECT_EQ(row.blocks[0].width, 0);
    }
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 16, 5, 5), 0);
}

TEST(LayoutRows, LastRowHitWinsAndEdgesHit) {
    SLayoutRow rows[4] = {};
    // The initialisers give the source position first, then x, y, width and height. Row 1 spans
    // 100 to 150 by 100 to 120, and row 2 spans 140 to 190 by 110 to 130, so (145, 112) lies in
    // both. A result of 0 means no hit, which is why rows are numbered from 1.
    rows[1].blocks[0] = {0, 0, 100, 100, 50, 20};
    rows[2].blocks[0] = {0, 0, 140, 110, 50, 20};
    rows[3].blocks[0] = {0, 0, 500, 500, 10, 10};
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 3, 145, 112), 2) << "both hold it; the later wins";
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 3, 100, 100), 1) << "top-left corner";
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 3, 510, 510), 3) << "bottom-right edge";
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 3, 511, 510), 0);
    EXPECT_EQ(screens::HitLayoutRows(rows, 1, 1, 145, 112), 1) << "only the range is tested";
}

// The result picks one of a row's four source pictures: 0 at rest, 1 hovered, 2 hovered with the
// button held, 3 selected. Holding the button over another row leaves this one at rest, and
// selection outranks the rest.
TEST(LayoutRows, StateByHoverHeldAndSelection) {
    EXPECT_EQ(screens::LayoutRowState(2, 0, 0, false), 0);
    EXPECT_EQ(screens::LayoutRowState(2, 2, 0, false), 1);
    EXPECT_EQ(screens::LayoutRowState(2, 2, 1, false), 2);
    EXPECT_EQ(screens::LayoutRowState(2, 3, 1, false), 0);
    EXPECT_EQ(screens::LayoutRowState(2, 2, 1, true), 3);
}

}  // namespace
