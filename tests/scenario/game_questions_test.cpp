// The game's questions through the yes/no box (return to the title, quick save) and the
// return to the title itself, on a small installed game played on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "screen_input.h"
#include "screens/title.h"
#include "screens/yes_no_manager.h"
#include "script/game_settings.h"

namespace {

using testing_support::GameScenario;
using testing_support::MoveMouseOverScreens;
using testing_support::TapKey;

// Six frames of fading in, then one at full opacity that chooses by the mouse position.
constexpr int kFramesUntilStanding = 7;

class GameQuestionsTest : public GameScenario {
  protected:
    void SetUp() override {
        StartGameOnScreen("<SystemIcon ON>first page<KW>second page<KW>");
        MoveMouseOverScreens(0, 0);
        game_->GetSettings()[SGameSettings::kConfirm] = 1;
    }

    // Answers the standing box by the keys and plays on until it is gone.
    void Answer(bool yes) {
        Frame(kFramesUntilStanding);
        if (yes) {
            TapKey(platform::VK_LEFT);
            TapKey(platform::VK_RETURN);
        } else {
            TapKey(platform::VK_ESCAPE);
        }
        for (int frames = 0; frames < 20 && app_.GetYesNo().IsShown() != 0; ++frames) {
            Frame();
        }
        ASSERT_EQ(app_.GetYesNo().IsShown(), 0);
        Frame();  // the game's update takes the answer
    }

    bool TitleOpen() { return app_.GetTitle().IsOpen(); }
    bool QuickSaveWritten() const {
        return std::filesystem::exists(folder_.Path() + "save/saveq.sav");
    }
};

TEST_F(GameQuestionsTest, EachQuestionActsOnItsOwnAnswerOnce) {
    struct Case {
        const char* what;
        int (*ask)(CGameApp& app);
        bool yes;
        bool title;       // the game returned to the title
        bool quick_save;  // "saveq.sav" was written
    };
    const Case cases[] = {
        {"return to the title, yes",
         [](CGameApp& app) { return app.GetGameMain().AskReturnToTitle(); }, true, true, false},
        {"return to the title, no",
         [](CGameApp& app) { return app.GetGameMain().AskReturnToTitle(); }, false, false, false},
        {"quick save, yes", [](CGameApp& app) { return app.GetGameMain().AskQuickSave(); }, true,
         false, true},
        {"quick save, no", [](CGameApp& app) { return app.GetGameMain().AskQuickSave(); }, false,
         false, false},
        // The quit question belongs to the application's loop: its yes is nobody's here.
        {"another asker's question, yes", [](CGameApp& app) { return app.GetYesNo().Ask(0); }, true,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.ask(app_), 1);
        ASSERT_EQ(app_.GetYesNo().IsShown(), 1);
        Answer(c.yes);
        EXPECT_EQ(TitleOpen(), c.title);
        EXPECT_EQ(game_->IsRunning(), !c.title);
        EXPECT_EQ(QuickSaveWritten(), c.quick_save);
        EXPECT_EQ(game_->IsReturnToTitlePending(), 0);
        if (c.title) {
            EXPECT_EQ(app_.GetTitle().GetState(), 0);  // the full opening
            app_.GetTitle().Abort();
            Frame();
            StartNewGame();
            game_->GetSettings()[SGameSettings::kConfirm] = 1;
        }
        std::filesystem::remove(folder_.Path() + "save/saveq.sav");
        // Whatever was answered, nothing is left for a later frame to act on.
        Frame(3);
        EXPECT_TRUE(game_->IsRunning());
        EXPECT_FALSE(TitleOpen());
    }
}

TEST_F(GameQuestionsTest, WithoutConfirmationsTheGameReturnsToTheTitleAtOnce) {
    game_->GetSettings()[SGameSettings::kConfirm] = 0;
    ASSERT_EQ(game_->AskReturnToTitle(), 1);
    EXPECT_EQ(app_.GetYesNo().IsShown(), 0);
    Frame();
    EXPECT_FALSE(game_->IsRunning());
    EXPECT_TRUE(TitleOpen());
}

TEST_F(GameQuestionsTest, AQuestionRefusedByAnOpenBoxIsNotPending) {
    ASSERT_EQ(app_.GetYesNo().Ask(0), 1);
    EXPECT_EQ(game_->AskReturnToTitle(), 0);
    EXPECT_EQ(game_->IsReturnToTitlePending(), 0);
    Answer(true);  // the quit question's yes
    EXPECT_TRUE(game_->IsRunning());
    EXPECT_FALSE(TitleOpen());
}

// The collection's scenarios have no configuration: its request asks to leave them, and a
// yes goes back to the collection.
TEST_F(GameQuestionsTest, TheConfigurationRequestInTheCollectionAsksToReturn) {
    game_->SetSceneMode(CGameMain::kCollectionSceneMode);
    EXPECT_EQ(game_->OpenConfig(), 0);
    EXPECT_FALSE(app_.GetConfig().IsOpen());
    ASSERT_EQ(app_.GetYesNo().IsShown(), 1);
    EXPECT_EQ(game_->IsReturnToTitlePending(), 1);
    Answer(true);
    EXPECT_FALSE(game_->IsRunning());
    EXPECT_TRUE(app_.GetModeRemix().IsOpen());
    EXPECT_FALSE(TitleOpen());
}

TEST_F(GameQuestionsTest, ReturnToTitleEndsTheGameAndOpensTheTitleWithItsFullOpening) {
    EXPECT_EQ(game_->ReturnToTitle(), 0);
    Frame();
    EXPECT_FALSE(game_->IsRunning());
    EXPECT_TRUE(TitleOpen());
    // The title plays its opening again, brand first, and reaches its menu.
    for (int frames = 0; frames < 2000 && app_.GetTitle().GetState() != 11; ++frames) {
        Frame();
    }
    EXPECT_EQ(app_.GetTitle().GetState(), 11);
}

}  // namespace
