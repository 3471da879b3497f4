// The pattern and water transitions: the grid's cells and frames, the ripple's timing,
// strength and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "effects/update_pattern.h"
#include "effects/update_water.h"
#include "transition_fixture.h"

namespace {

using effects_test::TransitionTest;

class PatternTest : public TransitionTest {
  protected:
    // A strip of `frames` opaque cells, frame f filled with grey 20 * f + 10.
    void MakeStrip(int frames, int cell_width, int cell_height) {
        strip_.Release();
        ASSERT_EQ(strip_.Create(frames * cell_width, cell_height, kSurfaceSystemMemory,
                                kSurfaceFormat8888),
                  0);
        strip_.GetAlphaMap().Create(frames * cell_width, cell_height);
        ASSERT_EQ(strip_.GetAlphaMap().GetWidth(), frames * cell_width);
        strip_.GetAlphaMap().Fill(255);
        for (int f = 0; f < frames; ++f) {
            const auto grey = static_cast<uint8_t>(20 * f + 10);
            strip_.FillRect(f * cell_width, 0, cell_width, cell_height, grey, grey, grey);
        }
    }
    static uint32_t Grey(int frame) { return 0x010101u * static_cast<uint32_t>(20 * frame + 10); }
    uint32_t Shown(int x, int y) { return Pixel(target_, x, y) & 0xFFFFFF; }

    CUpdatePattern pattern_{kWidth, kHeight};
    CDirectDrawSurface strip_;
};

TEST_F(PatternTest, TenFramesOverASecondShowFrameFFrom100FMsAndEndOnce) {
    MakeStrip(10, 16, 16);
    ASSERT_TRUE(pattern_.Start(1000, 10, 16, 16, &target_, &new_, &strip_, &owner_, Done()));
    FrameAt(99);
    EXPECT_EQ(Shown(3, 3), Pixel(new_, 3, 3) & 0xFFFFFF);  // before the first step: the image
    for (int f = 1; f < 9; ++f) {
        FrameAt(100 * f + 50);
        EXPECT_EQ(Shown(17, 40), Grey(f)) << f;
    }
    EXPECT_EQ(owner_.calls, 0);
    FrameAt(900);
    // The last frame is drawn in that frame and once more by the finishing step.
    EXPECT_EQ(pattern_.GetGridDraws(), 10);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_EQ(Shown(63, 47), Grey(9));
    Frame(3);
    EXPECT_EQ(owner_.calls, 1);
}

TEST_F(PatternTest, TheGridIsCountedToTheNearestCell) {
    struct Case {
        int cell, columns;
    };
    for (const Case& c :
         {Case{300, 3}, Case{100, 10}, Case{120, 9}, Case{1024, 1}, Case{3000, 0}}) {
        EXPECT_EQ(CUpdatePattern::CellCount(1024, c.cell), c.columns) << c.cell;
    }
    // On a 1024-wide screen cells of 100 leave the last 24 columns as they were; 9 cells of
    // 120 reach the edge, the last one cut to 64 columns.
    for (const Case& c : {Case{100, 10}, Case{120, 9}}) {
        SCOPED_TRACE(c.cell);
        MakeSurfaces(kSurfaceFormat8888, 1024, 8);
        clock_.Set(kStart);
        MakeStrip(2, c.cell, 8);
        CUpdatePattern wide(1024, 8);
        owner_.calls = 0;
        ASSERT_TRUE(wide.Start(100, 2, c.cell, 8, &target_, &new_, &strip_, &owner_, Done()));
        EXPECT_EQ(wide.GetColumns(), c.columns);
        EXPECT_EQ(wide.GetRows(), 1);
        ReleaseLeftButton();
        Frame();
        EXPECT_EQ(owner_.calls, 1);
        EXPECT_EQ(Shown(999, 4), Grey(1));
        EXPECT_EQ(Shown(1023, 4), c.cell == 100 ? 0u : Grey(1));
    }
}

// A frame is the new picture copied under the grid with each cell of the frame's strip
// blended over it, and the rest of the target as it was: on grids of several rows with cells
// cut at the right and the bottom, or leaving a strip at both, and cells of mixed alpha.
TEST_F(PatternTest, AFrameIsTheImageUnderTheGridWithEachCellBlendedOverIt) {
    struct Case {
        int width, height;  // cells of 16 x 16
    };
    for (const Case& c : {Case{56, 40}, Case{50, 37}}) {
        SCOPED_TRACE(c.width);
        MakeSurfaces(kSurfaceFormat8888, c.width, c.height);
        std::mt19937 random(6);
        RandomPictures(random);
        target_.Blt(0, 0, c.width, c.height, &old_, 0, 0, 0);
        MakeStrip(4, 16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 4 * 16; ++x) {
                strip_.GetAlphaMap().GetRow(y)[x] = static_cast<uint8_t>(random());
            }
        }
        CDirectDrawSurface expected;
        ASSERT_EQ(expected.Create(c.width, c.height, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        CUpdatePattern pattern(c.width, c.height);
        const int columns = pattern.CellCount(c.width, 16), rows = pattern.CellCount(c.height, 16);
        expected.Blt(0, 0, c.width, c.height, &old_, 0, 0, 0);
        expected.Blt(0, 0, std::min(columns * 16, c.width), std::min(rows * 16, c.height), &new_, 0,
                     0, 0);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                expected.Blt(j * 16, i * 16, std::min(16, c.width - j * 16),
                             std::min(16, c.height - i * 16), &strip_, 2 * 16, 0, 2);
            }
        }
        clock_.Set(kStart);
        ASSERT_TRUE(pattern.Start(400, 4, 16, 16, &target_, &new_, &strip_, &owner_, Done()));
        FrameAt(250);  // frame 2 of 4
        EXPECT_TRUE(Same(target_, expected));
        pattern.Finish();
    }
}

TEST_F(PatternTest, NoFrameOrAnEmptyCellStartsNothing) {
    MakeStrip(2, 16, 16);
    EXPECT_FALSE(pattern_.Start(1000, 0, 16, 16, &target_, &new_, &strip_, &owner_, Done()));
    EXPECT_FALSE(pattern_.Start(1000, 2, 0, 16, &target_, &new_, &strip_, &owner_, Done()));
    EXPECT_FALSE(pattern_.Start(1000, 2, 16, -1, &target_, &new_, &strip_, &owner_, Done()));
    EXPECT_FALSE(IsListed(pattern_));
    // A strip that failed to load is empty: the cells show the image and the run still ends.
    CDirectDrawSurface empty;
    ASSERT_TRUE(pattern_.Start(100, 2, 16, 16, &target_, &new_, &empty, &owner_, Done()));
    EXPECT_GE(FramesRunning(owner_), 1);
    EXPECT_TRUE(Same(target_, new_));
}

class WaterTest : public TransitionTest {
  protected:
    int Column(int x, int y) { return static_cast<int>(((Pixel(target_, x, y) >> 16) + 2) / 4); }
    CUpdateWater water_{kWidth, kHeight};
};

TEST_F(WaterTest, NothingBeforeTheFirstStepAndTheEndAfter2805Ms) {
    ASSERT_TRUE(water_.Start(3000, &target_, &old_, &new_, &work_, &owner_, Done()));
    FrameAt(10);
    EXPECT_EQ(water_.GetRippleFrames(), 0);
    EXPECT_EQ(Pixel(target_, 0, 0), 0u);  // untouched: still black
    FrameAt(11);
    EXPECT_EQ(water_.GetRippleFrames(), 1);
    FrameAt(2804);
    EXPECT_EQ(owner_.calls, 0);
    FrameAt(2805);
    EXPECT_EQ(owner_.calls, 1);
    EXPECT_TRUE(Same(target_, new_));
    EXPECT_FALSE(water_.Start(0, &target_, &old_, &new_, &work_, &owner_, Done()));
}

TEST(WaterRippleTest, StrengthRisesAndFallsAndThePhaseFallsEvery10Ms) {
    EXPECT_EQ(CUpdateWater::Strength(0), 0);
    EXPECT_EQ(CUpdateWater::Strength(127), 254);
    EXPECT_EQ(CUpdateWater::Strength(128), 254);
    EXPECT_EQ(CUpdateWater::Strength(255), 0);
    EXPECT_EQ(CUpdateWater::Phase(9), 0);
    EXPECT_EQ(CUpdateWater::Phase(15), -1);
    EXPECT_EQ(CUpdateWater::Phase(2805), -280);
}

// The shift of a block is its wave value at (half its first pixel's distance from the centre,
// times 32, plus the phase, over 1024 steps of a turn), scaled by the strength; every pixel of
// a block takes the block's shift.
TEST_F(WaterTest, TheShiftFollowsTheWaveOfEachBlocksDistance) {
    // Wide enough that the half distances pass 32, where the wave's steps wrap, and of odd
    // width and height.
    constexpr int kW = 201, kH = 151;
    CUpdateWater water(kW, kH);
    ASSERT_TRUE(water.Start(3000, &target_, &old_, &new_, &work_, &owner_, Done()));
    const auto expected = [](int x, int y, int phase, int strength) {
        const double dx = kW / 2 - (x & ~1);
        const double dy = (y & ~1) - kH / 2;
        const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy) * 0.5) << 5;
        const int step = (distance + phase) & 1023;
        const auto wave =
            static_cast<int>((std::sin(step * 2 * std::numbers::pi / 1024) + 1) * 127);
        return strength * (wave - 128) / 255;
    };
    for (const int phase : {0, -1, -280, -5000, 333}) {
        for (const int strength : {0, 1, 127, 254, 255}) {
            for (int y = 0; y + 1 < kH; ++y) {
                for (int x = 0; x + 1 < kW; ++x) {
                    ASSERT_EQ(water.Shift(x, y, phase, strength), expected(x, y, phase, strength))
                        << x << ", " << y << " phase " << phase << " strength " << strength;
                }
            }
        }
    }
    EXPECT_EQ(water.Shift(kW - 1, 0, 0, 254), 0);  // no block holds the last column or row
    EXPECT_EQ(water.Shift(0, kH - 1, 0, 254), 0);
    water.Finish();
}

// At full strength every block, those at the edges too, copies from inside its own rows;
// a screen of odd size leaves its last column and row alone. Run under AddressSanitizer, a
// read outside a row fails the test.
TEST_F(WaterTest, BlocksAtTheEdgesReadInsideTheirRows) {
    for (const auto& size : {std::pair{kWidth, kHeight}, std::pair{kWidth - 1, kHeight - 1}}) {
        SCOPED_TRACE(size.first);
        MakeSurfaces(kSurfaceFormat888, size.first, size.second);
        clock_.Set(kStart);
        // Each column carries 4 x its number in red, so a copy shows its source column even
        // after the mix, which may take one off.
        CUpdateWater water(size.first, size.second);
        ASSERT_TRUE(water.Start(256, &target_, &old_, &new_, &work_, &owner_, Done()));
        for (int y = 0; y < size.second; ++y) {
            for (int x = 0; x < size.first; ++x) {
                old_.FillRect(x, y, 1, 1, static_cast<uint8_t>(4 * x), 0, 0);
                new_.FillRect(x, y, 1, 1, static_cast<uint8_t>(4 * x), 0, 0);
            }
        }
        int largest = 0;
        for (int y = 0; y + 1 < size.second; y += 2) {
            for (int x = 0; x + 1 < size.first; x += 2) {
                largest = std::max(largest, std::abs(water.Shift(x, y, 0, 254)));
            }
        }
        EXPECT_GT(largest, 60);
        FrameAt(127);  // level 127: strength 254
        for (int y = 0; y + 1 < size.second; y += 2) {
            for (int x = 0; x + 1 < size.first; x += 2) {
                const int source = Column(x, y);
                EXPECT_LE(source, size.first - 2);
                EXPECT_EQ(Column(x + 1, y + 1), source + 1);
            }
        }
        water.Finish();
    }
}

// Each frame the work surface holds the cross-fade at the frame's level and every 2 x 2 block
// of the target is the work pixels its shift points at, on a screen of odd size: a ripple that
// read the work surface before the mix would copy the last frame.
TEST_F(WaterTest, EachFrameRipplesTheMixOfThatFrame) {
    constexpr int kW = 23, kH = 21;
    MakeSurfaces(kSurfaceFormat8888, kW, kH);
    std::mt19937 random(4);
    RandomPictures(random);
    clock_.Set(kStart);
    CUpdateWater water(kW, kH);
    // Over 256 ms the level is the elapsed time in ms.
    ASSERT_TRUE(water.Start(256, &target_, &old_, &new_, &work_, &owner_, Done()));
    for (const uint32_t ms : {100u, 140u}) {
        FrameAt(ms);
        CDirectDrawSurface mix;
        ASSERT_EQ(mix.Create(kW, kH, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        SurfaceRect drawn;
        mix.CrossFade(&drawn, &old_, 0, 0, kW, kH, &new_, 0, 0, static_cast<int>(ms));
        ASSERT_TRUE(Same(work_, mix)) << ms;
        const int strength = CUpdateWater::Strength(ms);
        for (int y = 0; y + 1 < kH; y += 2) {
            for (int x = 0; x + 1 < kW; x += 2) {
                const int sx =
                    std::clamp(x + water.Shift(x, y, CUpdateWater::Phase(ms), strength), 0, kW - 2);
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        ASSERT_EQ(Pixel(target_, x + dx, y + dy), Pixel(work_, sx + dx, y + dy))
                            << ms << " ms, block " << x << ", " << y;
                    }
                }
            }
        }
        EXPECT_EQ(Pixel(target_, kW - 1, 4), 0u);  // no block holds the last column or row
        EXPECT_EQ(Pixel(target_, 6, kH - 1), 0u);
    }
    water.Finish();
}

// Every 2 x 2 block of the target is the mix of the pictures at the frame's level where its
// shift points, whether the frame mixes each block from the pictures or goes through the work
// surface (odd width, the plain path): from the first level to the last below 255, with an
// odd last row left alone and a work surface of stale bytes that must never show.
TEST_F(WaterTest, EachBlockIsTheMixOfThePicturesWhereItsShiftPoints) {
    struct Case {
        int width, height;
        bool mmx;
    };
    const Case cases[] = {{70, 21, true}, {70, 20, false}, {69, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " mmx " << c.mmx);
        graphics::ScopedMmxFlag mmx(c.mmx);
        MakeSurfaces(kSurfaceFormat8888, c.width, c.height);
        std::mt19937 random(static_cast<uint32_t>(c.width + c.height));
        RandomPictures(random);
        uint8_t* stale = work_.Lock();
        for (size_t i = 0; i < static_cast<size_t>(work_.GetPitch()) * c.height; ++i) {
            stale[i] = static_cast<uint8_t>(random());
        }
        clock_.Set(kStart);
        CUpdateWater water(c.width, c.height);
        // Over 256 ms the level is the elapsed time in ms.
        ASSERT_TRUE(water.Start(256, &target_, &old_, &new_, &work_, &owner_, Done()));
        for (const uint32_t ms : {1u, 100u, 140u, 254u}) {
            FrameAt(ms);
            CDirectDrawSurface mix;
            ASSERT_EQ(mix.Create(c.width, c.height, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
            SurfaceRect drawn;
            mix.CrossFade(&drawn, &old_, 0, 0, c.width, c.height, &new_, 0, 0,
                          static_cast<int>(ms));
            const int strength = CUpdateWater::Strength(ms);
            for (int y = 0; y + 1 < c.height; y += 2) {
                for (int x = 0; x + 1 < c.width; x += 2) {
                    const int sx = std::clamp(
                        x + water.Shift(x, y, CUpdateWater::Phase(ms), strength), 0, c.width - 2);
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            ASSERT_EQ(Pixel(target_, x + dx, y + dy), Pixel(mix, sx + dx, y + dy))
                                << ms << " ms, block " << x << ", " << y;
                        }
                    }
                }
            }
            if (c.height % 2 != 0) {
                EXPECT_EQ(Pixel(target_, 5, c.height - 1), 0u);
            }
            if (c.width % 2 != 0) {
                EXPECT_EQ(Pixel(target_, c.width - 1, 4), 0u);
            }
        }
        water.Finish();
    }
}

// A work surface that cannot take the mix, of another format or smaller than the screen,
// leaves the target alone even though the pictures and the target would fit together.
TEST_F(WaterTest, AWorkSurfaceThatCannotTakeTheMixLeavesTheTargetAlone) {
    struct Case {
        SurfaceFormat format;
        int width;
    };
    for (const Case& c : {Case{kSurfaceFormat565, kWidth}, Case{kSurfaceFormat8888, kWidth - 2}}) {
        SCOPED_TRACE(c.width);
        MakeSurfaces(kSurfaceFormat8888);
        work_.Release();
        ASSERT_EQ(work_.Create(c.width, kHeight, kSurfaceSystemMemory, c.format), 0);
        clock_.Set(kStart);
        CUpdateWater water(kWidth, kHeight);
        ASSERT_TRUE(water.Start(256, &target_, &old_, &new_, &work_, &owner_, Done()));
        FrameAt(100);
        EXPECT_EQ(water.GetRippleFrames(), 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(Pixel(target_, x, y), 0u) << x << ", " << y;
            }
        }
        water.Finish();
    }
}

}  // namespace
