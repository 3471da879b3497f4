#include <gtest/gtest.h>

#include "../support/private_install.h"
#include "game_fixture.h"
#include "platform/movie_stream.h"
#include "screen_input.h"
#include "screens/tarot.h"
#include "screens/yes_no_manager.h"
#include "script/message_text.h"

namespace {

// The sample game the build installed, played from its first script.
class SamplePlayTest : public testing_support::GameScenario {
  protected:
    void SetUp() override {
        BuildEffectTablesOnce();
        StartUp();
        StartNewGame();
        PlayThroughTheOpening();
    }

    // The opening changes the scene twice; frames until the game runs again after the second
    // transition, so that the next frame steps into the first page.
    void PlayThroughTheOpening() {
        const int after_opening = PositionAfter("rule_wipe.png>");
        ASSERT_GT(after_opening, 0);
        for (int frames = 0; frames < kOpeningFrameLimit; ++frames) {
            if (game_->GetReadPosition() == after_opening && game_->IsRunning() &&
                !game_->GetKill()) {
                return;
            }
            Frame();
        }
        FAIL() << "the opening's transitions never handed control back";
    }
    // The opening's two transitions last 2805 ms and 3000 ms.
    static constexpr int kOpeningFrameLimit = 200;

    // Whether the game stands at the page that ends with `text` in the script `script`.
    void ExpectStopAfter(const char* script, const std::string& text) {
        EXPECT_EQ(game_->GetScriptState().name, std::string(script));
        EXPECT_EQ(game_->GetReadPosition(), PositionAfter(text)) << text;
    }

    // The next page: a click that shows the whole page, one that ends it, and frames to run.
    void NextPage(int frames = 2) {
        Click();
        Frame();
        if (game_->GetKeyWait()) {
            Click();
        }
        Frame(frames);
    }

    // The list by the mouse (its second line), the cross by the keys (left, then Enter), the
    // image map by the mouse (the right half of the sky).
    void PlayTheChoices() {
        NextPage();
        ASSERT_EQ(game_->IsChoosing(), 1);
        const SMessageWindow& list = game_->GetChoiceWindow();
        const STextLink* second = app_.GetMessageText().GetLink(list.layout, 1);
        ASSERT_NE(second, nullptr);
        const SCellPos at = app_.GetMessageText().GetCellPos(list.layout, second->first_cell);
        MoveMouse(list.x + at.x + 4, list.y + at.y + 4);
        Frame();
        Click();
        Frame(2 + 30);  // the branch's cross-fade to the dawn
        ExpectStopAfter("choices.txt", "明るくなってきました。<KW>");
        NextPage();
        ExpectStopAfter("choices.txt", "ボタンを選べます。<KW>");
        NextPage();
        ASSERT_EQ(game_->IsChoosing(), 1);
        EXPECT_EQ(game_->GetChoiceLayout().button_layout, 1);
        game_->OnMessage(nullptr, platform::WM_KEYDOWN, platform::VK_LEFT, 0);
        Frame();
        game_->OnClick(0);
        Frame(2);
        ExpectStopAfter("choices.txt", "答えよう。<KW>");
        NextPage();
        ExpectStopAfter("choices.txt", "クリックしてください。<KW>");
        NextPage(2 + 20);  // the cross-fade back to the night
        ASSERT_EQ(game_->IsMaskSelecting(), 1);
        MoveMouse(800, 100);
        Click();
        Frame(2);
        ExpectStopAfter("choices.txt", "右の空を選びました。<KW>");
        NextPage();
    }

    // The tarot pick from its guide page: the card of the magician, taken through the
    // question, and its branch.
    void PlayTheTarot() {
        ExpectStopAfter("tarot.txt", "選んでください。<KW>");
        NextPage();
        CTarot& tarot = app_.GetTarot();
        for (int frames = 0; frames < 40 && !IsListed(tarot); ++frames) {
            Frame();
        }
        ASSERT_TRUE(IsListed(tarot)) << "the tarot pick never ran";
        int position = 0;
        while (tarot.GetSlotAt(position) != 1) {
            ++position;
        }
        // The magician's card lies at the position's corner (637, 224 for position 1 ...).
        static constexpr int kCardX[] = {614, 637, 548, 348, 291, 396};
        static constexpr int kCardY[] = {44, 224, 391, 424, 224, 61};
        testing_support::MoveMouseOverScreens(kCardX[position] + 50, kCardY[position] + 80);
        Frame();
        EXPECT_EQ(tarot.GetSelected(), position);
        testing_support::SendToScreens(platform::WM_LBUTTONDOWN);
        testing_support::SendToScreens(platform::WM_LBUTTONUP);
        Frame(8);  // the question fades in
        ASSERT_EQ(app_.GetYesNo().IsShown(), 1);
        testing_support::TapKey(platform::VK_LEFT);
        testing_support::TapKey(platform::VK_RETURN);
        for (int frames = 0; frames < 60 && !(game_->IsRunning() && !game_->GetKill()); ++frames) {
            Frame();
        }
        Frame(2);
        ExpectStopAfter("tarot.txt", "いい日だ。<KW>");
        NextPage();
    }
    bool IsListed(CGameTask& task) {
        return app_.GetTaskList().Contains(&task) && task.GetKill() == 0;
    }

    void TearDown() override { platform::SetMovieDecoderThread(true); }

    // The sample game, with the save and system files of this play only.
    const std::string sample_install_ =
        testing_support::PrivateInstall(SORVELT_BINARY_DIR "/sample/install.ini", folder_.Path());
    testing_support::ScopedEnv use_sample_{"SORVELT_INSTALL_FILE", sample_install_.c_str()};
    // The movie decoded frame by frame on the manual clock.
    const bool decode_on_caller_ = (platform::SetMovieDecoderThread(false), true);
};

TEST_F(SamplePlayTest, PagesTimedWaitsCallsAndJumps) {
    game_->GetSettings()[SGameSettings::kTextSpeed] = 9;  // each page at once
    Frame(2);
    ExpectStopAfter("main.txt", "です。<WinEmo heart><KW>");
    const SMessageLayout& page = game_->GetWindow(0).layout;
    EXPECT_STREQ(page.speaker_name, "葵");
    EXPECT_EQ(page.ruby_count, 2);
    EXPECT_EQ(page.cells[page.cell_count - 1].kind, 4);  // the icon
    EXPECT_EQ(page.cells[page.cell_count - 1].icon, 0);
    Click();
    Frame(2);
    ExpectStopAfter("main.txt", "進みます。<KW>");
    // Enter, through the sample's key table.
    app_.OnMessage(nullptr, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
    Frame(2);
    ExpectStopAfter("main.txt", "進みます。<KW>");
    app_.OnMessage(nullptr, platform::WM_KEYUP, platform::VK_RETURN, 0);
    Frame(2);
    ExpectStopAfter("main.txt", "<TW 1500>");
    EXPECT_EQ(game_->GetKeyWait(), 0);
    Frame(44);  // 1452 ms into the wait
    ExpectStopAfter("main.txt", "<TW 1500>");
    Frame(2);
    ExpectStopAfter("main.txt", "になります。<KW>");
    EXPECT_EQ(app_.GetVariableManager().GetValue("score"), 6 * 7 + 2);
    Click();
    Frame(2);  // 44 is more than 40: the conditional jump passes over a page
    ExpectStopAfter("main.txt", "跳びました。<KW>");
    EXPECT_STREQ(page.speaker_name, "蓮");
    Click();
    Frame(2);
    ExpectStopAfter("main.txt", "呼び出します。<KW>");
    Click();
    Frame(2);
    ExpectStopAfter("chapter1.txt", "二つ目のスクリプトです。<KW>");
    Click();
    Frame(2);  // a jump passes over the next page
    ExpectStopAfter("chapter1.txt", "<TW 500>");
    Frame(16);  // the wait ends and the script returns to its caller
    ExpectStopAfter("main.txt", "戻りました。<KW>");
    Click();
    Frame(2);
    ExpectStopAfter("main.txt", "飛ばせます。<KW>");
    Click();
    Frame(2);  // the movie plays and holds the script
    ExpectStopAfter("main.txt", "<ImageMovieLoad sample.bmp>");
    EXPECT_EQ(game_->IsMovieBlocking(), 1);
    Frame(30);
    ExpectStopAfter("main.txt", "<ImageMovieLoad sample.bmp>");
    // A click skips it.
    app_.GetWindow().GetDispatcher().Dispatch(nullptr, platform::WM_LBUTTONUP, 0, 0);
    Frame(2 + 30);  // the scene's cross-fade to day
    // The layered scene: a move that the page waits for, then a click a page.
    ExpectStopAfter("scene.txt", "<ImageMove 2,30,470,208,ON,-,->");
    Frame(31);
    ExpectStopAfter("scene.txt", "<ImageMove 2,30,470,208,ON,-,-><KW>");
    EXPECT_EQ(game_->GetImageLayer(2)->x, 470);
    for (int page = 0; page < 10 && game_->GetScriptState().name != std::string("main.txt");
         ++page) {
        Click();
        Frame(45);
    }
    ExpectStopAfter("main.txt", "一つ飛ばせます。<KW>");
    // The closing scene changes, each of the transitions once, then the choices.
    Click();
    for (int frames = 0; frames < 600 && game_->GetScriptState().name != std::string("choices.txt");
         ++frames) {
        Frame();
    }
    Frame(2);
    ExpectStopAfter("choices.txt", "押してください。<KW>");
    PlayTheChoices();
    PlayTheTarot();
    // The tour of the extras: a picture larger than the screen, then the page that unlocks the
    // replay and the picture scene.
    for (int frames = 0; frames < 120 && !game_->GetKeyWait(); ++frames) {
        Frame();
    }
    Frame(2);
    ExpectStopAfter("gallery.txt", "隅々まで見られます。<KW>");
    Click();
    Frame(45);
    ExpectStopAfter("gallery.txt", "もう一度見られます。<KW>");
    EXPECT_EQ(app_.GetVariableManager().GetValue("g_replay01"), 1);
    Click();
    Frame(45);
    ExpectStopAfter("main.txt", "おしまい。<KW>");
    EXPECT_EQ(game_->GetKeyWait(), 1);
    EXPECT_EQ(game_->GetWeatherSettings().leaves.on, 0);
    EXPECT_EQ(Log(), "");  // every picture of the scene was found
}

TEST_F(SamplePlayTest, TheFirstPageAppearsACharacterAFrame) {
    Frame(2);
    const SMessageLayout& page = game_->GetWindow(0).layout;
    const int first = page.revealed_count;
    EXPECT_GE(first, 1);
    Frame(5);
    EXPECT_EQ(page.revealed_count, first + 5);
    // A click during the reveal shows the whole page and keeps it.
    Click();
    Frame();
    EXPECT_EQ(page.revealed_count, page.cell_count);
    EXPECT_EQ(game_->GetKeyWait(), 1);
    Click();
    Frame(2);
    ExpectStopAfter("main.txt", "進みます。<KW>");
}

TEST_F(SamplePlayTest, SkipReachesTheMovieWithoutClicksAndStopsAtTheFirstChoice) {
    game_->GetSettings()[SGameSettings::kSkipUnread] = 1;  // never read before
    Frame();
    ASSERT_EQ(game_->SetSkipMode(1), 1);
    Frame(12);  // a page a frame, and the time waits are passed at once
    ExpectStopAfter("main.txt", "<ImageMovieLoad sample.bmp>");
    Frame(95 + 12);  // skip does not skip a movie (three seconds), then the scene's pages
    // Skip starts no transition: the closing scene changes take a frame each.
    Frame(15);
    // A choice ends skip.
    EXPECT_EQ(game_->GetScriptState().name, std::string("choices.txt"));
    EXPECT_EQ(game_->IsChoosing(), 1);
    EXPECT_EQ(game_->GetSkipMode(), 0);
}

}  // namespace
