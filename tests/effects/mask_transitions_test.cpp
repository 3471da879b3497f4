// The mask transitions: the threshold wipe and its soft edge in every format, the reversed
// wipe's direction, the circle's blocks and lengths, the blind's steps, and the masks that
// the rule pictures give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "effects/update_blind.h"
#include "effects/update_circle.h"
#include "effects/update_image_blind.h"
#include "effects/update_image_cross.h"
#include "effects/update_image_cross_direction.h"
#include "effects/update_mask_cross.h"
#include "graphics/effect_tables.h"
#include "transition_fixture.h"

namespace {

using effects_test::TransitionTest;

class MaskTransitionTest : public TransitionTest {
  protected:
    MaskTransitionTest() { plane_.Create(kWidth, kHeight); }
    // Mask value x * 255 / (width - 1) in every row: 0 at the left edge, 255 at the right.
    void LeftToRight() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                plane_.GetRow(y)[x] = static_cast<uint8_t>(x * 255 / (kWidth - 1));
            }
        }
    }
    CAlphaMap plane_;
};

TEST_F(MaskTransitionTest, AnAllZeroMaskShowsTheNewPictureFromTheFirstFrame) {
    CUpdateMaskCross wipe(kWidth, kHeight);
    ASSERT_TRUE(wipe.Start(255, &plane_, &target_, &old_, &new_, 0, &owner_, Done()));
    Frame();
    EXPECT_TRUE(Same(target_, new_));
    EXPECT_EQ(owner_.calls, 0);
}

// An all-255 mask: old until level 248, then the seven mixes of the edge, new at 255; the
// 16-bit formats mix their channels widened to 8 bits.
TEST_F(MaskTransitionTest, AnAllFullMaskStepsThroughTheEdgeInEveryFormat) {
    struct Case {
        SurfaceFormat format;
        uint32_t mixed_at_251;  // g = 4: weight 144 toward old; 0: worked out below
    };
    // old (200, 40, 10), new (20, 60, 220): per channel (144 * old + 111 * new) >> 8.
    const Case cases[] = {
        {kSurfaceFormat8888, 0x793065},
        {kSurfaceFormat888, 0x793065},
        {kSurfaceFormat565, 0},
        {kSurfaceFormat555, 0},
    };
    plane_.Fill(255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        MakeSurfaces(c.format);
        clock_.Set(kStart);
        CUpdateMaskCross wipe(kWidth, kHeight);
        owner_.calls = 0;
        ASSERT_TRUE(wipe.Start(255, &plane_, &target_, &old_, &new_, 0, &owner_, Done()));
        FrameAt(247);
        EXPECT_TRUE(Same(target_, old_));
        FrameAt(251);
        const uint32_t first = Pixel(old_, 0, 0), second = Pixel(new_, 0, 0);
        uint32_t expected = 0;
        if (c.format == kSurfaceFormat565 || c.format == kSurfaceFormat555) {
            const bool six = c.format == kSurfaceFormat565;
            const int fields[3][2] = {{six ? 11 : 10, 5}, {5, six ? 6 : 5}, {0, 5}};
            for (const auto& f : fields) {
                const uint32_t mask = (1u << f[1]) - 1, widen = 8 - f[1];
                const uint32_t a = ((first >> f[0]) & mask) << widen;
                const uint32_t b = ((second >> f[0]) & mask) << widen;
                expected |= (((144 * a + 111 * b) >> 8) >> widen) << f[0];
            }
        } else {
            for (int shift : {0, 8, 16}) {
                const uint32_t a = (first >> shift) & 0xFF, b = (second >> shift) & 0xFF;
                expected |= ((144 * a + 111 * b) >> 8) << shift;
            }
            EXPECT_EQ(expected, c.mixed_at_251);
        }
        EXPECT_EQ(Pixel(target_, 5, 7), expected);
        EXPECT_EQ(owner_.calls, 0);
        FrameAt(255);
        EXPECT_TRUE(Same(target_, new_));
        EXPECT_EQ(owner_.calls, 1);
    }
}

TEST_F(MaskTransitionTest, TheReversedWipeRunsFromRightToLeft) {
    LeftToRight();
    CUpdateMaskCross wipe(kWidth, kHeight);
    ASSERT_TRUE(wipe.Start(255, &plane_, &target_, &old_, &new_, 1, &owner_, Done()));
    FrameAt(60);
    const uint32_t old_pixel = Pixel(old_, 0, 0), new_pixel = Pixel(new_, 0, 0);
    EXPECT_EQ(Pixel(target_, 0, 3), old_pixel);
    EXPECT_EQ(Pixel(target_, kWidth - 1, 3), new_pixel);
    FrameAt(200);
    EXPECT_EQ(Pixel(target_, kWidth / 2, 3), new_pixel);
    EXPECT_EQ(Pixel(target_, 0, 3), old_pixel);
    FrameAt(300);  // past the duration: no wrap back to old; the end shows new
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
}

TEST_F(MaskTransitionTest, RulePlanesOfAnotherSizeStartNothing) {
    CAlphaMap small;
    small.Create(kWidth - 1, kHeight);
    CUpdateMaskCross wipe(kWidth, kHeight);
    CUpdateImageCross cross(kWidth, kHeight);
    CUpdateImageBlind blind(kWidth, kHeight);
    CUpdateImageCross_Direction slide(kWidth, kHeight);
    for (const CAlphaMap* plane : std::initializer_list<const CAlphaMap*>{&small, nullptr}) {
        EXPECT_FALSE(wipe.Start(100, plane, &target_, &old_, &new_, 0, &owner_, Done()));
        EXPECT_FALSE(cross.Start(100, plane, &target_, &old_, &new_, &owner_, Done()));
        EXPECT_FALSE(blind.Start(100, plane, &target_, &old_, &new_, &owner_, Done()));
        EXPECT_FALSE(slide.Start(100, plane, &target_, &old_, &new_, 0, &owner_, Done()));
    }
    EXPECT_FALSE(slide.Start(100, &plane_, &target_, &old_, &new_, 4, &owner_, Done()));
    for (const CTask* task : std::initializer_list<const CTask*>{&wipe, &cross, &blind, &slide}) {
        EXPECT_FALSE(IsListed(*task));
    }
}

TEST(CircleTest, BlocksAtTheEndsOfBothModes) {
    CEffectTables tables;
    tables.Build(1024, 768);
    // Mode 0 at the start: the centre (ring value 861) is partly mixed, a value of 0 is old.
    EXPECT_EQ(CUpdateCircle::Progress(0, 0, 1000), 0);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 0, tables.ring_value[384 * 1024 + 512], 0), 174);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 0, 0, 0), 0);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 0, 0, 512), 0);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 0, 0, 1023), 255);
    EXPECT_EQ(CUpdateCircle::Progress(0, 1000, 1000), 1023);
    // Mode 1 starts at -512: a value of 1023 starts to change at once and is new at half the
    // duration; a value of 0 stays old for the whole duration and turns new in the half after.
    EXPECT_EQ(CUpdateCircle::Progress(1, 0, 1000), -512);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 1, 1023, -509), 1);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 1, 1023, CUpdateCircle::Progress(1, 500, 1000)),
              255);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 1, 0, CUpdateCircle::Progress(1, 999, 1000)), 0);
    EXPECT_EQ(CUpdateCircle::BlockValue(tables, 1, 0, CUpdateCircle::Progress(1, 1500, 1000)), 255);
    EXPECT_EQ(CUpdateCircle::Progress(1, 1499, 1000), 1022);
    EXPECT_EQ(CUpdateCircle::Progress(1, 1500, 1000), 1023);
}

TEST_F(MaskTransitionTest, EveryMaskBlockHoldsTheValueOfItsFirstPixel) {
    // Blocks cut at the right and at the bottom, and more rows than one band of the mask.
    constexpr int kW = 30, kH = 2 * CDirectDrawSurface::kMaskBlendBand + 6;
    MakeSurfaces(kSurfaceFormat8888, kW, kH);
    GetEffectTables().Build(kW, kH);
    const CEffectTables& tables = GetEffectTables();
    CUpdateCircle circle(kW, kH);
    for (const int mode : {0, 1}) {
        clock_.Set(kStart);
        ASSERT_TRUE(circle.Start(1000, mode, &target_, &old_, &new_, &owner_, Done()));
        FrameAt(200);
        const int b = CUpdateCircle::Progress(mode, 200, 1000);
        const std::vector<int16_t>& map = mode == 0 ? tables.ring_value : tables.centred_angle;
        std::set<int> seen;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int corner = y / CUpdateCircle::kBlock * CUpdateCircle::kBlock * kW +
                                   x / CUpdateCircle::kBlock * CUpdateCircle::kBlock;
                const int value = circle.GetMask().GetRow(y)[x];
                ASSERT_EQ(value, CUpdateCircle::BlockValue(tables, mode, map[corner], b))
                    << "mode " << mode << " at " << x << ", " << y;
                seen.insert(value);
            }
        }
        EXPECT_GT(seen.size(), 2u) << "mode " << mode;  // old, new and mixed blocks
    }
}

// Each frame mixes the screen through the very mask it leaves behind, on a screen whose mask
// is made in several bands (the last one short) and changes from row to row and frame to frame.
TEST_F(MaskTransitionTest, EachFrameMixesThroughTheMaskItShows) {
    constexpr int kW = 24, kH = 2 * CDirectDrawSurface::kMaskBlendBand + 7;
    MakeSurfaces(kSurfaceFormat8888, kW, kH);
    std::mt19937 random(3);
    RandomPictures(random);
    GetEffectTables().Build(kW, kH);
    CAlphaMap rule;
    rule.Create(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            rule.GetRow(y)[x] = static_cast<uint8_t>(random());
        }
    }
    CUpdateCircle circle(kW, kH);
    CUpdateImageCross cross(kW, kH);
    CUpdateImageBlind blind(kW, kH);
    CUpdateImageCross_Direction slide(kW, kH);
    struct Case {
        const char* name;
        std::function<bool()> start;
        const CMaskWipe& wipe;
    };
    const Case cases[] = {
        {"ring", [&] { return circle.Start(1000, 0, &target_, &old_, &new_, &owner_, Done()); },
         circle},
        {"angle", [&] { return circle.Start(1000, 1, &target_, &old_, &new_, &owner_, Done()); },
         circle},
        {"image cross",
         [&] { return cross.Start(1000, &rule, &target_, &old_, &new_, &owner_, Done()); }, cross},
        {"image blind",
         [&] { return blind.Start(1000, &rule, &target_, &old_, &new_, &owner_, Done()); }, blind},
        {"from the top",
         [&] { return slide.Start(1000, &rule, &target_, &old_, &new_, 1, &owner_, Done()); },
         slide},
    };
    for (const Case& c : cases) {
        for (const bool mmx : {true, false}) {
            graphics::ScopedMmxFlag flag(mmx);
            clock_.Set(kStart);
            ASSERT_TRUE(c.start()) << c.name;
            for (const uint32_t ms : {300u, 400u}) {
                FrameAt(ms);
                CDirectDrawSurface expected;
                ASSERT_EQ(expected.Create(kW, kH, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
                ASSERT_EQ(expected.MaskBlend(&old_, &new_, &c.wipe.GetMask()), 0);
                EXPECT_TRUE(Same(target_, expected)) << c.name << " mmx " << mmx << " at " << ms;
            }
            ReleaseLeftButton();  // ends the run before the next one draws
            Frame();
        }
    }
}

TEST_F(MaskTransitionTest, TheAngleWipeLastsOneAndAHalfTimesItsDuration) {
    GetEffectTables().Build(kWidth, kHeight);
    CUpdateCircle circle(kWidth, kHeight);
    ASSERT_TRUE(circle.Start(330, 1, &target_, &old_, &new_, &owner_, Done()));
    EXPECT_EQ(FramesRunning(owner_), 15);  // 495 ms
    // It ends on its last mask, all 255, with no copy of its own.
    const CAlphaMap& mask = circle.GetMask();
    EXPECT_EQ(std::count(mask.GetPixels(), mask.GetPixels() + kWidth * kHeight, 255),
              kWidth * kHeight);
    // Tables of another screen size: nothing starts.
    CUpdateCircle wide(kWidth * 2, kHeight);
    EXPECT_FALSE(wide.Start(330, 0, &target_, &old_, &new_, &owner_, Done()));
}

TEST_F(MaskTransitionTest, TheBlindTakesItsStepsOnceEvenWhenFramesSkipThem) {
    CUpdateBlind on_1024(1024, 768);
    ASSERT_TRUE(on_1024.Start(800, 0, 0, &target_, &old_, &new_, &work_, &owner_, Done()));
    EXPECT_EQ(on_1024.GetStepCount(), 80);
    on_1024.Finish();
    owner_.calls = 0;

    // 64 wide: 20 steps of 10 ms. A frame at 95 ms has drawn steps 1 to 9 once each.
    CUpdateBlind blind(kWidth, kHeight);
    ASSERT_EQ(blind.GetScreenWidth(), kWidth);
    ASSERT_TRUE(blind.Start(200, 0, 0, &target_, &old_, &new_, &work_, &owner_, Done()));
    FrameAt(95);
    EXPECT_EQ(blind.GetStepsDone(), 9);
    const uint32_t old_pixel = Pixel(old_, 0, 0), new_pixel = Pixel(new_, 0, 0);
    // Band b has min(9 - b + 1, 16) columns of the new picture: band 0 ten, band 3 seven.
    for (int x = 0; x < kWidth; ++x) {
        const int band = x / 16, column = x % 16;
        const int open = std::min(std::max(9 - band + 1, 0), 16);
        EXPECT_EQ(Pixel(target_, x, 20), column < open ? new_pixel : old_pixel) << x;
    }
    FrameAt(200);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
}

TEST_F(MaskTransitionTest, TheImageCrossMaskEqualsTheRuleAtItsMidpoint) {
    for (bool mmx : {false, true}) {
        for (int r = 0; r < 256; ++r) {
            const auto rule = static_cast<uint8_t>(r);
            EXPECT_EQ(CUpdateImageCross::MaskValue(rule, 256, mmx), rule);
            // The MMX form ends one below full, (255 * 255 + r) >> 8, but for r = 255.
            EXPECT_EQ(CUpdateImageCross::MaskValue(rule, 511, mmx), mmx && r < 255 ? 254 : 255);
            EXPECT_EQ(CUpdateImageCross::MaskValue(rule, 0, mmx), 0);
        }
    }
    LeftToRight();
    CUpdateImageCross cross(kWidth, kHeight);
    ASSERT_TRUE(cross.Start(1000, &plane_, &target_, &old_, &new_, &owner_, Done()));
    FrameAt(256);
    EXPECT_EQ(std::memcmp(cross.GetMask().GetPixels(), plane_.GetPixels(), kWidth * kHeight), 0);
    FrameAt(510);
    EXPECT_EQ(owner_.calls, 0);
    FrameAt(511);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
}

TEST_F(MaskTransitionTest, TheGradientFromTheLeftEntersEightColumnsAStep) {
    LeftToRight();
    CUpdateImageCross_Direction slide(kWidth, kHeight);
    ASSERT_TRUE(slide.Start(240, &plane_, &target_, &old_, &new_, 0, &owner_, Done()));
    EXPECT_EQ(slide.GetStepCount(), 24);  // three widths of 8 columns
    FrameAt(10);                          // the first step
    const uint8_t* row = slide.GetMask().GetRow(5);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(row[x], plane_.GetRow(5)[kWidth - 8 + x]) << x;
    }
    for (int x = 8; x < kWidth; ++x) {
        EXPECT_EQ(row[x], 0) << x;
    }
    FrameAt(130);  // 13 steps: the gradient has passed its first column; behind it, new
    EXPECT_EQ(slide.GetMask().GetRow(5)[0], 255);
    FrameAt(240);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
}

TEST_F(MaskTransitionTest, TheBlindOfAnAllZeroRuleSwitchesAtTheLastLevel) {
    CUpdateImageBlind blind(kWidth, kHeight);
    ASSERT_TRUE(blind.Start(255, &plane_, &target_, &old_, &new_, &owner_, Done()));
    FrameAt(254);
    const CAlphaMap& mask = blind.GetMask();
    EXPECT_EQ(std::count(mask.GetPixels(), mask.GetPixels() + kWidth * kHeight, 0),
              kWidth * kHeight);
    EXPECT_EQ(owner_.calls, 0);
    FrameAt(255);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
}

TEST_F(MaskTransitionTest, AClickEndsEachMaskTransitionWithTheNewPicture) {
    GetEffectTables().Build(kWidth, kHeight);
    plane_.Fill(128);
    CUpdateMaskCross wipe(kWidth, kHeight);
    CUpdateCircle circle(kWidth, kHeight);
    CUpdateImageCross cross(kWidth, kHeight);
    CUpdateImageBlind blind(kWidth, kHeight);
    ASSERT_TRUE(wipe.Start(1000, &plane_, &target_, &old_, &new_, 0, &owner_, Done()));
    Frame();
    ReleaseLeftButton();
    Frame();
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
    ASSERT_TRUE(cross.Start(1000, &plane_, &target_, &old_, &new_, &owner_, Done()));
    ASSERT_TRUE(blind.Start(1000, &plane_, &target_, &old_, &new_, &owner_, Done()));
    ASSERT_TRUE(circle.Start(1000, 0, &target_, &old_, &new_, &owner_, Done()));
    Frame();
    ReleaseLeftButton();
    Frame();
    EXPECT_EQ(owner_.calls, 4);
}

}  // namespace
