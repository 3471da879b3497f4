// The transition command on the sample of a small game: the game task steps aside while the
// named transition runs and comes back through its callback; skip, an unknown type and rule
// pictures that cannot serve start nothing and the new scene shows at once.
#include <gtest/gtest.h>

#include <string>

#include "../graphics/png_fixture.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"

namespace {

using graphics_test::SolidPng;
using testing_support::GameScenario;

constexpr char kBackground[] = "<ImageCreate 1><ImageLoad 0,bg.png,0,0>";

class UpdateCommandTest : public GameScenario {
  protected:
    UpdateCommandTest() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        BuildEffectTablesOnce();
        AddFile(core::kPictureArchive, "bg.png", SolidPng(1024, 768, 0, 0, 200, false));
        AddFile(core::kPictureArchive, "rule.png", SolidPng(1024, 768, 128, 128, 128, false));
        AddFile(core::kPictureArchive, "small.png", SolidPng(100, 100, 128, 128, 128, false));
    }
    ~UpdateCommandTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // Plays `update` after a background layer, up to the frame that reads it.
    void Play(const std::string& update) {
        StartGameOnScreen(std::string(kBackground) + update + "after<KW>end");
        Frame();
    }
    // Plays every case's tag in turn, each followed by text, after a background layer.
    template <class Cases>
    void PlayEach(const Cases& cases) {
        std::string script = kBackground;
        for (const auto& c : cases) {
            script += std::string(c.tag) + "x";
        }
        StartGameOnScreen(script + "<KW>end");
    }
    bool GameSteppedAside() const { return !game_->IsRunning() || game_->GetKill(); }
    // Frames until the game task runs again; -1 after `limit`.
    int FramesAside(int limit = 200) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (!GameSteppedAside()) {
                return frames;
            }
        }
        return -1;
    }

    SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

TEST_F(UpdateCommandTest, TheGameWaitsOutACrossAndGoesOn) {
    Play("<Update Cross,500>");
    EXPECT_TRUE(GameSteppedAside());
    EXPECT_EQ(FramesAside(), 8);  // 264 ms: the first frame at 255 ms or later
    Frame();
    EXPECT_EQ(Upcoming(3), "end");
}

TEST_F(UpdateCommandTest, TheWaterLasts3000MsWhateverTheCommandSays) {
    Play("<Update Water,100>");
    EXPECT_EQ(FramesAside(), 85);  // 2805 ms
}

TEST_F(UpdateCommandTest, EachTypeStartsItsTransition) {
    struct Case {
        const char* tag;
        CTask& (*task)(CTransitionSet&);
    };
    const Case cases[] = {
        {"<Update MaskCross,300,rule.png>",
         [](CTransitionSet& s) -> CTask& { return s.GetMaskCross(); }},
        {"<Update Waip,300>", [](CTransitionSet& s) -> CTask& { return s.GetCircle(); }},
        {"<Update NoiseC,300>", [](CTransitionSet& s) -> CTask& { return s.GetNoise(); }},
        {"<Update Blind,300>", [](CTransitionSet& s) -> CTask& { return s.GetBlind(); }},
        {"<Update ImageCross,300,rule.png>",
         [](CTransitionSet& s) -> CTask& { return s.GetImageCross(); }},
        {"<Update ImageCross,300,rule.png,bottom>",
         [](CTransitionSet& s) -> CTask& { return s.GetImageCrossDirection(); }},
        {"<Update ImageBlind,300,rule.png>",
         [](CTransitionSet& s) -> CTask& { return s.GetImageBlind(); }},
        {"<Update Pattern,300,rule.png,4,256,256>",
         [](CTransitionSet& s) -> CTask& { return s.GetPattern(); }},
    };
    PlayEach(cases);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Frame();
        ASSERT_TRUE(GameSteppedAside());
        EXPECT_EQ(app_.GetTaskList().Contains(&c.task(app_.GetTransitionSet())), 1);
        EXPECT_GT(FramesAside(), 0);
    }
    EXPECT_EQ(Log().find("[×]画面切り替え"), std::string::npos) << Log();
}

TEST_F(UpdateCommandTest, WhatCannotStartShowsTheNewSceneAtOnce) {
    struct Case {
        const char* tag;
        const char* logged;  // empty: nothing is logged
    };
    const Case cases[] = {
        {"<Update Sparkle,500>", "[×]画面切り替えの種類が見つかりませんでした [Sparkle]"},
        {"<Update MaskCross,500,missing.png>",
         "[×]画面切り替えのルール画像を読み込めませんでした [missing.png]"},
        {"<Update ImageBlind,500,small.png>", "[×]画面切り替えを開始できませんでした [ImageBlind]"},
        {"<Update Pattern,500,rule.png,-1,64,64>",
         "[×]画面切り替えを開始できませんでした [Pattern]"},
        {"<Update Pattern,500,rule.png,3,0,64>", "[×]画面切り替えを開始できませんでした [Pattern]"},
    };
    PlayEach(cases);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Frame();
        EXPECT_FALSE(GameSteppedAside());
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
    // Each stopped the frame: the text after the last one comes in the next.
    Frame();
    EXPECT_EQ(Upcoming(3), "end");
}

TEST_F(UpdateCommandTest, ARunWhoseRulePictureIsReplacedEndsAtItsNewPicture) {
    // The rule plane is the game's: another transition command loads into it even while a
    // run reads it (a missing picture leaves it empty).
    struct Case {
        const char* tag;
    };
    const Case cases[] = {{"<Update MaskCross,3000,rule.png>"},
                          {"<Update ImageCross,3000,rule.png>"},
                          {"<Update ImageCross,3000,rule.png,bottom>"},
                          {"<Update ImageBlind,3000,rule.png>"}};
    PlayEach(cases);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Frame();
        ASSERT_TRUE(GameSteppedAside());
        game_->ExecCommand("<Update MaskCross,500,missing.png>");
        EXPECT_EQ(FramesAside(2), 1);
    }
}

TEST_F(UpdateCommandTest, SkipChangesThePictureWithoutATransition) {
    StartGameOnScreen("<SystemIcon ON>a<KW><Update Cross,500>after<KW>");
    Frame();
    game_->GetSettings()[SGameSettings::kEffectsOff] = 1;
    Click();
    Frame(2);
    EXPECT_FALSE(GameSteppedAside());
    EXPECT_EQ(app_.GetTaskList().Contains(&app_.GetTransitionSet().GetCross()), 0);
}

}  // namespace
