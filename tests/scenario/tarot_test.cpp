// The tarot pick over a small installed game: the shuffle, the cards turning and fading under
// the mouse, the question, the jump to the picked slot, and the pick opened by the script
// once the layer effects have settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../support/bmp_bytes.h"
#include "core/random.h"
#include "full_screen_fixture.h"
#include "screens/tarot.h"
#include "screens/yes_no_manager.h"

namespace {

using testing_support::FullScreenScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::SendToScreens;

// The top-left corners of the six positions; the test's faces are 100 x 150.
constexpr int kCardX[CTarot::kCards] = {614, 637, 548, 348, 291, 396};
constexpr int kCardY[CTarot::kCards] = {44, 224, 391, 424, 224, 61};

// Six slots: slot s has value s + 1 and jumps to [pickS], except slot 5, whose value 0 makes
// a card that never turns. After the pick the script must not run on by itself.
constexpr char kSlots[] =
    "<TarotDel><TarotAdd 0,n1.png,1,pick0><TarotAdd 1,n2.png,2,pick1>"
    "<TarotAdd 2,n3.png,3,pick2><TarotAdd 3,n4.png,4,pick3><TarotAdd 4,n5.png,5,pick4>"
    "<TarotAdd 5,n6.png,0,pick5>";
constexpr char kBranches[] =
    "[after]通り過ぎた<KW>[pick0]零<KW>[pick1]一<KW>[pick2]二<KW>[pick3]三<KW>[pick4]四<KW>"
    "[pick5]五<KW>";

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class TarotTest : public FullScreenScenario {
  protected:
    TarotTest() {
        using testing_support::MakeBmp;
        AddFile(core::kPictureArchive, "sys_trtbg.bmp", Bytes(MakeBmp(1024, 768, 24, false)));
        AddFile(core::kPictureArchive, "tarot_r99.bmp", Bytes(MakeBmp(100, 150, 32, false)));
        for (int value = 1; value <= 5; ++value) {
            const std::string nn = "0" + std::to_string(value);
            AddFile(core::kPictureArchive, "tarot_r" + nn + ".bmp",
                    Bytes(MakeBmp(100, 150, 32, false)));
            AddFile(core::kPictureArchive, "tarot_s" + nn + ".bmp",
                    Bytes(MakeBmp(200, 300, 24, false)));
            AddFile(core::kPictureArchive, "n" + std::to_string(value) + ".png",
                    graphics_test::SolidPng(300, 50, 10, 20, 30));
        }
        AddFile(core::kPictureArchive, "tarot_s99.bmp", Bytes(MakeBmp(200, 300, 24, false)));
        AddFile(core::kPictureArchive, "pic.png", graphics_test::SolidPng(8, 8, 1, 2, 3));
    }
    // Plays `before`, the six slots and "TarotRun", with confirmations on or off.
    void Play(int confirm, const std::string& before = "") {
        MoveMouse(0, 0);
        StartWithFadeSurfaces(before + kSlots + "<TarotRun><Jump after>" + kBranches);
        game_->GetSettings()[SGameSettings::kConfirm] = confirm;
        game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
    }
    bool IsRunning() { return Shown(tarot_); }
    void SettleIn() {
        ASSERT_TRUE(RunUntil([&] { return IsRunning(); }, 40)) << "the tarot pick never ran";
    }
    // Frames until the game runs again after the fade back.
    void SettleOut() {
        for (int frames = 0; frames < 30 && !game_->IsRunning(); ++frames) {
            Frame();
        }
        ASSERT_TRUE(game_->IsRunning());
        Frame(2);
    }
    // The position at which slot s lies.
    int PositionOf(int slot) const {
        for (int k = 0; k < CTarot::kCards; ++k) {
            if (tarot_.GetSlotAt(k) == slot) {
                return k;
            }
        }
        return -1;
    }
    void HoverSlot(int slot) {
        const int k = PositionOf(slot);
        MoveMouseOverScreens(kCardX[k] + 50, kCardY[k] + 75);
        Frame();
    }
    // The text of the page the game stopped on.
    std::string PageText() {
        std::string text;
        const SMessageLayout& page = game_->GetWindow(0).layout;
        for (int i = 0; i < page.cell_count; ++i) {
            text += page.cells[i].text;
        }
        return text;
    }

    CTarot& tarot_ = app_.GetTarot();
    CYesNoManager& yes_no_ = app_.GetYesNo();
};

TEST(TarotShuffle, EverySlotLandsAtOnePositionAndSeedsGiveDifferentOrders) {
    std::set<std::vector<int32_t>> orders;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        core::SeedRandom(seed);
        int32_t order[CTarot::kCards];
        CTarot::Shuffle(order);
        std::vector<int32_t> sorted(order, order + CTarot::kCards);
        orders.insert(sorted);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << "seed " << seed;
    }
    EXPECT_GT(orders.size(), 30u);
}

TEST_F(TarotTest, AHoveredCardFadesInItsNameOver17FramesAndItsPictureOver26) {
    Play(1);
    SettleIn();
    HoverSlot(2);
    EXPECT_EQ(tarot_.GetSelected(), PositionOf(2));
    EXPECT_EQ(tarot_.GetPrevious(), -1);
    std::vector<int> names{tarot_.GetNameFade()};
    std::vector<int> pictures{tarot_.GetPictureFade()};
    for (int frame = 1; frame < 30; ++frame) {
        Frame();
        names.push_back(tarot_.GetNameFade());
        pictures.push_back(tarot_.GetPictureFade());
    }
    // Frame 1 is the first step; the name stands at 255 from frame 17, the picture from 26.
    EXPECT_EQ(names[0], 15);
    EXPECT_EQ(names[15], 240);
    EXPECT_EQ(names[16], 255);
    EXPECT_EQ(pictures[0], 10);
    EXPECT_EQ(pictures[24], 250);
    EXPECT_EQ(pictures[25], 255);
    EXPECT_EQ(pictures[29], 255);
    // Another card starts both fades again and cross-fades from the first card's name.
    HoverSlot(4);
    EXPECT_EQ(tarot_.GetSelected(), PositionOf(4));
    EXPECT_EQ(tarot_.GetPrevious(), PositionOf(2));
    EXPECT_EQ(tarot_.GetNameFade(), 15);
    EXPECT_EQ(tarot_.GetPictureFade(), 10);
    // Off every card, and over the card whose slot has no value: nothing is selected.
    for (const int slot : {-1, 5}) {
        SCOPED_TRACE(slot);
        if (slot < 0) {
            MoveMouseOverScreens(5, 5);
            Frame();
        } else {
            HoverSlot(slot);
        }
        EXPECT_EQ(tarot_.GetSelected(), -1);
        EXPECT_EQ(tarot_.GetNameFade(), 0);
    }
}

TEST_F(TarotTest, ARightClickNeitherLeavesNorReachesTheGame) {
    Play(1);
    SettleIn();
    EXPECT_EQ(SendToScreens(platform::WM_RBUTTONDOWN), 1);
    EXPECT_EQ(SendToScreens(platform::WM_RBUTTONUP), 1);
    Frame(20);
    EXPECT_TRUE(IsRunning());
}

TEST_F(TarotTest, YesJumpsToThePickedSlotAndNoKeepsThePickOpen) {
    Play(1);
    SettleIn();
    HoverSlot(3);
    ClickHere();
    ASSERT_EQ(yes_no_.IsShown(), 1);
    Frame(7);  // the box fades in
    // Esc answers no: the pick stays, and the next click on the card asks again.
    SendToScreens(platform::WM_KEYUP, platform::VK_ESCAPE);
    Frame(12);
    ASSERT_EQ(yes_no_.IsShown(), 0);
    Frame();
    EXPECT_TRUE(IsRunning());
    ClickHere();
    ASSERT_EQ(yes_no_.IsShown(), 1);
    Frame(7);
    SendToScreens(platform::WM_KEYDOWN, platform::VK_LEFT);
    SendToScreens(platform::WM_KEYUP, platform::VK_RETURN);
    Frame(12);
    Frame();
    EXPECT_GE(tarot_.GetState(), CTarot::kLeave);
    SettleOut();
    EXPECT_EQ(PageText(), "三");
    EXPECT_EQ(game_->GetTarotResult(), 4);
}

// A yes left in the box by an earlier question is no pick: only the answer to the pick's own
// question takes a card, and only with a card selected.
TEST_F(TarotTest, AStaleYesFromAnotherQuestionTakesNoCard) {
    Play(0);
    SettleIn();
    // Answered yes at once and taken by nobody: over a card, then over none.
    HoverSlot(1);
    ASSERT_EQ(yes_no_.Ask(7), 1);
    Frame(3);
    EXPECT_TRUE(IsRunning());
    MoveMouseOverScreens(5, 5);
    ASSERT_EQ(yes_no_.Ask(7), 1);
    Frame(3);
    EXPECT_TRUE(IsRunning());
    EXPECT_EQ(game_->GetTarotResult(), 0);
    // With confirmations off the click takes the card at once.
    HoverSlot(1);
    ClickHere();
    Frame();
    EXPECT_EQ(tarot_.GetState(), CTarot::kLeave);
    SettleOut();
    EXPECT_EQ(PageText(), "一");
}

// Straight after a layer effect the pick cannot open yet: the script waits at the command
// and the pick opens once the effect has settled; the branch is the player's.
TEST_F(TarotTest, TheScriptWaitsForThePickUntilLayerEffectsSettle) {
    Play(0, "<ImageCreate 2><ImageLoad 1,pic.png,0,0><ImageFade 1,20>");
    Frame();
    const int after_run = PositionAfter("<TarotRun>");
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 1);
    EXPECT_TRUE(game_->IsScreenWaiting());
    Frame(5);
    EXPECT_EQ(game_->GetReadPosition(), after_run);
    EXPECT_FALSE(app_.GetTaskList().Contains(&tarot_));
    SettleIn();
    EXPECT_FALSE(game_->IsScreenWaiting());
    HoverSlot(0);
    ClickHere();
    Frame();
    SettleOut();
    EXPECT_EQ(PageText(), "零");
}

}  // namespace
