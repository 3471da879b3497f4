// The image and zoom layers driven by their script commands: placing, ordering, tweens and
// their waits, skip mode, the fault checks on layer numbers and counts, and the composed
// scene.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../support/bmp_bytes.h"
#include "core/random.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/sprite_anime.h"
#include "script/object_control.h"
#include "script/object_surface.h"

namespace {

using testing_support::GameScenario;

using graphics_test::SolidPng;

// Tests run command tags directly through Run, let time pass with Frame, and then read either the
// layer's fields or the pixels of the back buffer. The script itself only has to keep a game alive
// behind them.
class ImageLayersTest : public GameScenario {
  protected:
    ImageLayersTest() {
        BuildBlendTables();
        // The pixel format belongs to the shared manager, not to this game, and Screen relies on
        // four bytes per pixel.
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        AddFile(core::kPictureArchive, "bg.png", SolidPng(1024, 768, 0, 0, 200, false));
        AddFile(core::kPictureArchive, "red.png", SolidPng(100, 200, 200, 0, 0, true));
        AddFile(core::kPictureArchive, "white.png", SolidPng(100, 200, 250, 250, 250, true));
        // These are the pictures for the scene test: one of exactly the screen's size, one larger
        // both ways, and one 24 pixels too narrow to cover it.
        for (const auto& [name, w, h] :
             {std::tuple{"bg.bmp", 1024, 768}, std::tuple{"wide.bmp", 1100, 800},
              std::tuple{"narrow.bmp", 1000, 768}}) {
            const std::vector<uint8_t> bmp = testing_support::MakeBmp(w, h, 24, false);
            AddFile(core::kPictureArchive, name, std::string(bmp.begin(), bmp.end()));
        }
    }
    // Puts the shared format back, so that tests running later do not inherit this one.
    ~ImageLayersTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    void SetUp() override {
        StartGameOnScreen("<KW>end");
        Frame();
    }

    // The answer tells the script whether to wait: a move with ON gives 1, one without gives 0,
    // and a move on a bad layer number gives 7.
    int Run(const std::string& tag) { return game_->ExecCommand(tag.c_str()); }
    SImageObject& Layer(int n) { return *game_->GetImageLayer(n); }
    // Finds the pixel by the surface's pitch, which is in bytes, and drops the top byte so that
    // only the colour is compared.
    uint32_t Screen(int x, int y) {
        CDirectDrawSurface& back = *app_.GetDraw().GetBackBuffer();
        uint32_t v;
        std::memcpy(&v, back.Lock() + y * back.GetPitch() + x * 4, 4);
        return v & 0xFFFFFF;
    }
    // The strongest channel of a screen pixel: 'r', 'g', 'b', or 'w' for a bright grey.
    char Colour(int x, int y) {
        const uint32_t p = Screen(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r > 200 && g > 200 && b > 200) {
            return 'w';
        }
        // Ties fall through to the later channels, so a grey of 100 reads as 'b'. Only pure black
        // gives 'k'.
        return r > g && r > b ? 'r' : g > b ? 'g' : b > 0 ? 'b' : 'k';
    }
    void SetSkip(int on) { game_->GetSettings()[SGameSettings::kSkip] = on; }

    // A member initialiser runs before the constructor's body, so this holds the format from
    // before the change to 8888.
    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

TEST_F(ImageLayersTest, ANewGameHasTenImageAndFiveZoomLayersInIndexOrder) {
    EXPECT_EQ(game_->GetImageLayerCount(), 10);
    EXPECT_EQ(game_->GetZoomLayerCount(), 5);
    // In a new game depth and layer number are the same. Priority changes later swap entries of
    // this table.
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(game_->GetLayerAtDepth(p), p);
    }
    const SZoomObject& zoom = *game_->GetZoomLayer(4);
    EXPECT_EQ(zoom.used, 1);
    EXPECT_EQ(zoom.visible, 0);
    EXPECT_EQ(zoom.dst_x, 580);
    EXPECT_EQ(zoom.dst_w, 200);
    EXPECT_EQ(zoom.src_w, 1024);
    // This width is the limit that ClampZoomToSurface applies in the zoom test at the end.
    EXPECT_EQ(zoom.surface->GetBaseSurface()->GetWidth(), 800);
}

TEST_F(ImageLayersTest, ColumnsStandThePictureOnTheBottomEdge) {
    struct Case {
        const char* column;
        int x;
    };
    // The columns centre the 100-pixel picture at 256, 512 and 768, so its left edge falls at 206,
    // 462 and 718. Its height of 200 puts the top at 568.
    const Case cases[] = {{"左", 512 - 50 - 256}, {"中", 512 - 50}, {"右", 512 - 50 + 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Run(std::string("<ImageLoad 1,red.png,") + c.column + ">");
        EXPECT_EQ(Layer(1).x, c.x);
        EXPECT_EQ(Layer(1).y, 768 - 200);
        EXPECT_EQ(Layer(1).visible, 1);
    }
    // Priority 3 was held by layer 3, which takes over layer 1's old priority in exchange. No two
    // layers ever share one here.
    Run("<ImagePos 1,中,3>");
    EXPECT_EQ(Layer(1).x, 462);
    EXPECT_EQ(Layer(1).priority, 3);
    EXPECT_EQ(Layer(3).priority, 1);
}

TEST_F(ImageLayersTest, PositionsKeepWhatADashNames) {
    Run("<ImageLoad 2,red.png,40,50>");
    Run("<ImagePos 2,-,70>");
    EXPECT_EQ(Layer(2).x, 40);
    EXPECT_EQ(Layer(2).y, 70);
    Run("<ImagePos 2>");  // empty x and y read as 0
    EXPECT_EQ(Layer(2).x, 0);
    EXPECT_EQ(Layer(2).y, 0);
}

TEST_F(ImageLayersTest, APrioritySwapSwapsTheDrawingOrder) {
    Run("<ImageLoad 0,bg.png,0,0>");
    // Layers 1 and 2 cover the same area, so the colour at (350, 400) shows which of them was
    // drawn last.
    Run("<ImageLoad 1,red.png,300,300>");
    Run("<ImageLoad 2,white.png,300,300>");
    Run("<Update Cross,0>");
    Frame();
    EXPECT_EQ(Colour(350, 400), 'w');
    EXPECT_EQ(Colour(10, 10), 'b');
    Run("<ImagePry 1,2>");
    EXPECT_EQ(Layer(1).priority, 2);
    EXPECT_EQ(Layer(2).priority, 1);
    // The depth table has to agree with the priorities: depth 2 now names layer 1.
    EXPECT_EQ(game_->GetLayerAtDepth(2), 1);
    Run("<Update Cross,0>");
    Frame();
    EXPECT_EQ(Colour(350, 400), 'r');
    EXPECT_EQ(game_->SetLayerPriority(1, 2), 0);   // already its own
    EXPECT_EQ(game_->SetLayerPriority(1, 10), 0);  // outside the table
    EXPECT_EQ(game_->SetLayerPriority(1, -1), 0);
}

// A frame starts black under its layers; where the lowest layer copies an opaque picture over
// the whole screen, what it leaves must be those same bytes, whatever the screen held before.
TEST_F(ImageLayersTest, TheSceneStartsBlackUnderWhatTheLowestLayerLeavesUncovered) {
    // Each case draws the layer once on a surface known to be black and once through ComposeLayers
    // on a dirty one. The bytes must agree, so any shortcut that leaves out the clearing may apply
    // only where the picture hides every pixel.
    struct Case {
        const char* what;
        const char* picture;
        int x, y, scale;
        bool fading;
    };
    const Case cases[] = {
        {"opaque, covering", "bg.bmp", 0, 0, 100, false},
        {"opaque, larger, moved up and left", "wide.bmp", -20, -10, 100, false},
        {"opaque, moved right", "bg.bmp", 5, 0, 100, false},
        {"opaque, moved down", "wide.bmp", 0, 3, 100, false},
        {"opaque, narrower", "narrow.bmp", 0, 0, 100, false},
        {"opaque, shrunk", "bg.bmp", 0, 0, 50, false},
        {"opaque, fading", "bg.bmp", 0, 0, 100, true},
        {"with alpha", "bg.png", 0, 0, 100, false},
    };
    CDirectDrawSurface& back = *app_.GetDraw().GetBackBuffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(std::string("<ImageLoad 0,") + c.picture + ",0,0>");
        SImageObject& layer = Layer(0);
        game_->Objects().SetScale(&layer, c.scale);
        layer.x = c.x;
        layer.y = c.y;
        // A fading picture mixes with what lies beneath it, so even one that covers the whole
        // screen needs the black start.
        layer.fade.active = c.fading ? 1 : 0;
        layer.alpha = 100;
        CDirectDrawSurface expected;
        expected.Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888);
        expected.Clear(0, 0, 0);
        game_->Objects().DrawLayer(&layer, &expected);
        back.Clear(90, 160, 30);  // what an earlier frame left
        game_->ComposeLayers(&back);
        // Compares the whole image in one run, which relies on both surfaces having rows of
        // exactly 1024 * 4 bytes with no padding.
        EXPECT_EQ(std::memcmp(back.Lock(), expected.Lock(), size_t{1024} * 768 * 4), 0);
        back.Unlock();
        expected.Unlock();
        // Layer 0 is used again by the next case, which must not start with this one's fade.
        layer.fade.active = 0;
    }
}

TEST_F(ImageLayersTest, MoveWaitsItsFramesInMilliseconds) {
    Run("<ImageLoad 1,red.png,0,0>");
    struct Case {
        int frames;
        uint32_t ms;
    };
    // A frame counts as a thirtieth of a second, with the fraction dropped: 15 frames give 500 ms
    // and 1 frame gives 33.
    for (const Case& c : {Case{15, 500}, Case{1, 33}}) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(Run("<ImageMove 1," + std::to_string(c.frames) + ",10,10,ON>"), 1);
        clock_.Advance(c.ms - 1);
        EXPECT_EQ(game_->IsTimedWaitRunning(), 1);
        clock_.Advance(1);
        EXPECT_EQ(game_->IsTimedWaitRunning(), 0);
    }
    // With no frames the command still answers 1, but no time is left to wait for.
    EXPECT_EQ(Run("<ImageMove 1,0,10,10,ON>"), 1);
    EXPECT_EQ(game_->IsTimedWaitRunning(), 0);
    // Without ON the script goes straight on whilst the move keeps running as a layer effect.
    EXPECT_EQ(Run("<ImageMove 1,5,10,10>"), 0);
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 1);
}

TEST_F(ImageLayersTest, AMoveTweensTheLayerFrameByFrameAndSettles) {
    Run("<ImageLoad 1,red.png,0,0>");
    Run("<ImageMove 1,10,100,50>");
    Frame();  // counter 0: the start
    EXPECT_EQ(Layer(1).x, 0);
    // Five frames after the start the counter is at 5 of 10, which is half of 100 and half of 50.
    Frame(5);
    EXPECT_EQ(Layer(1).x, 50);
    EXPECT_EQ(Layer(1).y, 25);
    Frame(5);
    EXPECT_EQ(Layer(1).x, 100);
    EXPECT_EQ(Layer(1).move.active, 0);
    // The move is already inactive, but the count of running effects is checked only after one
    // more frame.
    Frame();
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
}

TEST_F(ImageLayersTest, LayerNumbersOutsideTheTableAreRefused) {
    // Layers are numbered 0 to 9, so 10 and -1 are the nearest numbers outside. The move has its
    // own answer of 7, where the commands below answer 0.
    EXPECT_EQ(Run("<ImageMove 10,5,1,1>"), 7);
    EXPECT_EQ(Run("<ImageMove -1,5,1,1>"), 7);
    for (const char* tag :
         {"<ImageLoad 10,red.png,左>", "<ImageLoad -1,red.png,1,1>", "<ImagePos -2,5,5>",
          "<ImageFade 10,5,ON,ON>", "<ImageShake -1,5,3,3,ON>", "<ImageRGBA 12,1,2,3,4>",
          "<ImageMono 10,ON>", "<ImageRate -1,50>", "<ImageMoveRate 10,5,50,ON>",
          "<ImageParts 10,red.png,0,0>", "<ImageInit 11>", "<ZoomDst 5,0,0,9,9>",
          "<ZoomMove -1,5,DstPos,1,1,ON>", "<ZoomFade 5,5,ON,ON>", "<ZoomVisible 9,ON>"}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(Run(tag), 0);
    }
    // A refused command must not have started a tween or a wait on any other layer either.
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
}

TEST_F(ImageLayersTest, CountsAreClampedToWhatTheTablesHold) {
    // The table holds ten image layers and five zoom layers. Larger requests give that many and
    // negative ones give none.
    Run("<ImageCreate 2500>");
    EXPECT_EQ(game_->GetImageLayerCount(), 10);
    Run("<ZoomCreate 99>");
    EXPECT_EQ(game_->GetZoomLayerCount(), 5);
    Run("<ImageCreate -3>");
    EXPECT_EQ(game_->GetImageLayerCount(), 0);
    EXPECT_EQ(Run("<ImageMove 0,5,1,1>"), 7);  // no layers at all
    Run("<ImageCreate 3>");
    EXPECT_EQ(game_->GetImageLayerCount(), 3);
    // Layers created again after the table was empty are back in index order.
    EXPECT_EQ(Layer(2).priority, 2);
}

TEST_F(ImageLayersTest, AFadeOutEndsInvisibleAndAFadeInShows) {
    Run("<ImageLoad 0,bg.png,0,0>");
    Run("<ImageLoad 1,red.png,300,300>");
    Run("<Update Cross,0>");
    Run("<ImageFade 1,4,OFF>");
    // The layer counts as invisible as soon as the fade-out starts, although its alpha is still on
    // the way down and it is still being drawn.
    EXPECT_EQ(Layer(1).visible, 0);
    Frame(3);
    EXPECT_GT(Layer(1).alpha, 0);
    EXPECT_LT(Layer(1).alpha, 255);
    Frame(3);
    EXPECT_EQ(Layer(1).fade.active, 0);
    // With the fade over, the blue background shows where the red picture was.
    EXPECT_EQ(Colour(350, 400), 'b');
    Run("<ImageFade 1,4,ON>");
    Frame(6);
    EXPECT_EQ(Layer(1).visible, 1);
    EXPECT_EQ(Colour(350, 400), 'r');
}

TEST_F(ImageLayersTest, SkipJumpsTweensToTheirEndAndNeverWaits) {
    Run("<ImageLoad 1,red.png,0,0>");
    SetSkip(1);
    // ON asks for a wait, but skip mode puts the layer at its target at once and answers 0.
    EXPECT_EQ(Run("<ImageMove 1,30,80,90,ON>"), 0);
    EXPECT_EQ(Layer(1).x, 80);
    EXPECT_EQ(Layer(1).y, 90);
    EXPECT_EQ(Run("<ImageShake 1,30,5,5,ON>"), 0);
    EXPECT_EQ(Layer(1).shake.active, 0);
    // Hides the layer first, so that the fade-in on the next line has something to change.
    Run("<ImageFade 1,30,OFF,ON>");
    EXPECT_EQ(Run("<ImageFade 1,30,ON,ON>"), 0);
    EXPECT_EQ(Layer(1).visible, 1);
    EXPECT_EQ(Layer(1).fade.active, 0);
    EXPECT_EQ(Run("<ImageMoveRate 1,30,-40,ON>"), 0);
    EXPECT_EQ(game_->Objects().GetScale(&Layer(1)), 0);  // a negative rate is no size
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
}

TEST_F(ImageLayersTest, TintKeepsADashedComponentAndOffClearsAll) {
    Run("<ImageLoad 1,red.png,0,0>");
    Run("<ImageRGBA 1,10,20,30,40>");
    // The dashes keep green at 20 and blue at 30 from the command before, whilst red and the level
    // are replaced.
    Run("<ImageRGBA 1,50,-,-,60>");
    const SObjectPart& part = Layer(1).part;
    EXPECT_EQ(part.tint_r, 50);
    EXPECT_EQ(part.tint_g, 20);
    EXPECT_EQ(part.tint_b, 30);
    EXPECT_EQ(part.tint_level, 60);
    // The flag says that the part has something to apply. It falls back to 0 once the tint is
    // cleared and nothing else is set.
    EXPECT_EQ(Layer(1).part_flag, 1);
    Run("<ImageRGBA 1,OFF>");
    EXPECT_EQ(part.tint_r + part.tint_g + part.tint_b + part.tint_level, 0);
    EXPECT_EQ(Layer(1).part_flag, 0);
}

TEST_F(ImageLayersTest, AResetKeepsTheFlagsButNotTheTintOrOverlay) {
    Run("<ImageLoad 1,red.png,5,5>");
    Run("<ImageMono 1,ON>");
    Run("<ImageParts 1,white.png,3,4>");
    Run("<ImageRGBA 1,1,2,3,4>");
    // The reset also hides the layer and moves it back to the origin, but it leaves the mono
    // switch alone.
    Run("<ImageInit 1>");
    const SImageObject& layer = Layer(1);
    EXPECT_EQ(layer.part.mono, 1);
    EXPECT_EQ(layer.part.overlay[0], '\0');
    EXPECT_EQ(layer.part.tint_level, 0);
    EXPECT_EQ(layer.part_flag, 1);  // mono survives, so the part still applies
    EXPECT_EQ(layer.visible, 0);
    EXPECT_EQ(layer.x, 0);
}

TEST_F(ImageLayersTest, FinishingEffectsSettlesEveryTween) {
    Run("<ImageLoad 1,red.png,0,0>");
    Run("<ImageMove 1,30,80,90>");
    Run("<ImageShake 1,30,5,5>");
    Run("<ImageMoveRate 1,30,50>");
    // Three of thirty frames leave all three tweens midway, so the end values below can only come
    // from FinishLayerEffects.
    Frame(3);
    game_->FinishLayerEffects();
    EXPECT_EQ(Layer(1).x, 80);
    EXPECT_EQ(Layer(1).shake_x, 0);
    EXPECT_EQ(game_->Objects().GetScale(&Layer(1)), 50);
    EXPECT_EQ(game_->GetLayerEffectsRunning(), 0);
}

// A blink definition of one frame of 6 ticks cut from "eyes.png".
std::string BlinkDefinition() {
    // The zero fill matters: only the eight letters of the image name are copied below, and the
    // zeros after them end the string.
    std::string bytes(kSpriteDefinitionSize, '\0');
    // The last value is the highest tick, so 5 means ticks 0 to 5. The 8 and 4 match the size of
    // eyes.png.
    const int32_t frame[7] = {0, 0, 8, 4, 0, 0, 5};
    std::memcpy(bytes.data(), frame, sizeof frame);
    std::memcpy(bytes.data() + kSpriteImageNameOffset, "eyes.png", 8);
    return bytes;
}

TEST_F(ImageLayersTest, AnEyeBlinkRewindsWhenTheDrawnNumberIsAHundredth) {
    AddFile(core::kPictureArchive, "eyes.png", SolidPng(8, 4, 250, 250, 250));
    AddFile(core::kDataArchive, "blink.def", BlinkDefinition());
    // The game was installed in SetUp, before these two files were added, so the archives are
    // written and opened again to include them.
    testing_support::WriteInstalledGame(folder_.Path(), files_, install_file_);
    app_.OpenArchives();
    // The first seed whose first multiple of 100 falls on a draw that does not end the
    // frame's six ticks anyway, so that only the rewind can bring the tick back to 0.
    uint32_t seed = 1;
    int rewind_at = 0;
    for (;; ++seed) {
        core::SeedRandom(seed);
        rewind_at = 0;
        while (core::Random() % 100 != 0) {
            ++rewind_at;
        }
        // A rewind on the first draw would prove nothing, as the tick is 0 then anyway. A
        // rewind_at of 5 is no use either, since the sixth draw ends the frame by itself. With 7
        // the tick stands at 1 and would go on to 2, so a 0 shows the rewind.
        if (rewind_at > 0 && (rewind_at + 1) % 6 != 0) {
            break;
        }
    }
    Run("<ImageLoad 1,red.png,100,100>");
    Run("<ImageLoadEye 1,blink.def,10,->");
    const SSpriteAnime& blink = Layer(1).surface->GetEyeBlink();
    ASSERT_EQ(blink.active, 1);
    EXPECT_EQ(blink.ownerX, 10);
    EXPECT_EQ(blink.ownerY, 100);  // "-" takes the layer's y
    CDirectDrawSurface& back = *app_.GetDraw().GetBackBuffer();
    // Seeding again here, after the load commands, replays the sequence searched above. It works
    // only as long as each animation draw takes exactly one random number.
    core::SeedRandom(seed);
    for (int i = 0; i < rewind_at; ++i) {
        game_->DrawLayerAnimations(&back);
    }
    EXPECT_EQ(blink.tick, rewind_at % 6);
    game_->DrawLayerAnimations(&back);
    EXPECT_EQ(blink.tick, 0);
    EXPECT_EQ(blink.frame, 0);
    // The eye's y of 100 is itself an offset from the layer, which stands at 100, so the picture
    // starts at (110, 200) and this looks one pixel inside.
    EXPECT_EQ(Colour(100 + 10 + 1, 200 + 1), 'w');  // drawn at the layer plus the eye offset
    Run("<ImageLoadEye 1,OFF>");
    EXPECT_EQ(blink.active, 0);
}

// The clamp is static and works on a plain struct, so this needs neither a game nor a screen.
TEST(ZoomLayerTest, ADestinationLargerThanTheSurfaceShowsTheShareThatFits) {
    SZoomObject zoom = {};
    zoom.dst_w = 1600;
    zoom.dst_h = 1200;
    zoom.src_w = 1024;
    zoom.src_h = 768;
    int dst_w, dst_h, src_w, src_h;
    CObjectControl::ClampZoomToSurface(zoom, &dst_w, &dst_h, &src_w, &src_h);
    // Only 800 of the 1600 pixels fit, which is half, so half of the source's 1024 is shown.
    // Height goes the same way, from 1200 to 600 and from 768 to 384. Cutting both alike keeps the
    // magnification.
    EXPECT_EQ(dst_w, 800);
    EXPECT_EQ(dst_h, 600);
    EXPECT_EQ(src_w, 512);
    EXPECT_EQ(src_h, 384);
}

}  // namespace
