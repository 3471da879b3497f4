// The three weather effects: their clamps, the spawn geometry of a direction, filling at
// Start or over time, the leaves' depth order, and a pinned frame of each with the generator
// seeded.
#include <gtest/gtest.h>

#include "effects/easy_leaf.h"
#include "effects/easy_rain.h"
#include "effects/easy_snow.h"
#include "effects/math_table.h"
#include "weather_fixture.h"

namespace {

using effects_test::WeatherTest;

// The table turns degrees into radians with 3.14 / 180 = 0.0174444..., so 359 degrees gives about
// 6.2626.
TEST(MathTableTest, AnglesUseThreePointOneFourAndWrapEitherWay) {
    CMathTable table;
    EXPECT_DOUBLE_EQ(table.GetAngle(359), 359 * 0.017444444444444446);
    EXPECT_NEAR(table.GetAngle(359), 6.2624, 1e-3);
    double x = 0, y = 0, wx = 0, wy = 0;
    // Exact equality is demanded because -10 has to land on the very angle of 350, not just near
    // it. Further down, 720 + 90 = 810 drops two whole turns and lands on 90.
    table.PolarOffset(-10, 2.0, &x, &y);
    table.PolarOffset(350, 2.0, &wx, &wy);
    EXPECT_EQ(x, wx);
    EXPECT_EQ(y, wy);
    table.PolarOffset(720 + 90, 1.0, &x, &y);
    table.PolarOffset(90, 1.0, &wx, &wy);
    EXPECT_EQ(x, wx);
    table.PolarOffset(0, 5.0, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 5.0);  // 0 points down the screen
}

TEST_F(WeatherTest, SettersClampCountsAndSpreads) {
    CEasyRain& rain = rain_;
    CEasySnow& snow = snow_;
    CEasyLeaf& leaf = leaf_;
    // The casts give the list one element type; three different pointer types could not be deduced
    // into one.
    for (CWeatherEffect* effect :
         {static_cast<CWeatherEffect*>(&rain), static_cast<CWeatherEffect*>(&snow),
          static_cast<CWeatherEffect*>(&leaf)}) {
        struct Case {
            int given, count, spread;
        };
        // One given value goes to both setters, which have different ranges: 0 to 1999 for the
        // count and 1 to 360 for the spread. So 400 stays as a count but is cut to 360 as a
        // spread, and 0 is a valid count but becomes a spread of 1.
        for (const Case& c : {Case{2500, 1999, 360}, Case{-5, 0, 1}, Case{0, 0, 1},
                              Case{400, 400, 360}, Case{7, 7, 7}}) {
            effect->SetCount(c.given);
            effect->SetSpread(c.given);
            EXPECT_EQ(effect->GetCount(), c.count);
            EXPECT_EQ(effect->GetSpread(), c.spread);
        }
    }
    // SetParams has to keep the same limits as the single setters: 5000 drops come back as 1999, a
    // spread of 0 as 1 and a strength of 500 as 100.
    rain.SetParams(5000, 0, 3, 0, 500);
    EXPECT_EQ(rain.GetCount(), 1999);
    EXPECT_EQ(rain.GetSpread(), 1);
    EXPECT_EQ(rain.GetStrength(), 100);
    snow.SetParams(10, 0, 1.5, 10, 0, 0, -3.0);
    EXPECT_EQ(snow.GetDrawScale(), 1);
    EXPECT_EQ(snow.GetGrowth(), 0.0);
    EXPECT_EQ(snow.GetLanding(), 1);
}

TEST_F(WeatherTest, MinusTenGivesTheSpawnLineAndHeadingsOfThreeFifty) {
    CEasyRain& a = rain_;
    CEasyRain& b = second_rain_;
    a.SetParams(50, 0, 0, 20, 30);
    b.SetParams(50, 0, 0, 20, 30);
    // Start draws from the shared generator, so it is seeded again before each rain; otherwise the
    // second would get other numbers and the drops could not be compared one by one.
    core::SeedRandom(99);
    a.SetDirection(-10);
    a.Start(&target_, CWeatherEffect::kPriority, 1, 1);
    core::SeedRandom(99);
    b.SetDirection(350);
    b.Start(&target_, CWeatherEffect::kPriority + 1, 1, 1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_DOUBLE_EQ(a.GetDrop(i).x, b.GetDrop(i).x);
        EXPECT_DOUBLE_EQ(a.GetDrop(i).y, b.GetDrop(i).y);
        // Headings may differ by a whole turn, so both are brought into 0 to 359 first: -10 + 360
        // = 350 matches 350, and 5 matches 365.
        EXPECT_EQ((a.GetDrop(i).heading + 360) % 360, b.GetDrop(i).heading % 360);
    }
}

TEST_F(WeatherTest, DirectionZeroSpawnsOnTheLineAboveTheScreen) {
    CEasyRain& rain = rain_;
    rain.SetParams(300, 0, 0, 5, 30);
    rain.Start(&target_, CWeatherEffect::kPriority, 0, 1);
    int born = 0;
    for (int frame = 0; frame < 800; ++frame) {
        // Noting who was alive before the draw singles out the drops born in it. Older drops have
        // already left the spawn line and would fail the position checks.
        bool was_alive[300];
        for (int i = 0; i < 300; ++i) {
            was_alive[i] = rain.GetDrop(i).alive != 0;
        }
        rain.OnDraw();
        for (int i = 0; i < 300; ++i) {
            const SRainDrop& drop = rain.GetDrop(i);
            if (drop.alive && !was_alive[i]) {
                ++born;
                // 3.14 is not pi: the line leans by under two pixels over its length.
                EXPECT_GE(drop.x, -202.0);
                EXPECT_LE(drop.x, 1201.0);
                EXPECT_NEAR(drop.y, -300.0, 2.0);
                // Bigger drops are faster: a size of 4 gives a speed of 6.
                EXPECT_EQ(drop.speed, drop.size / 2 * 3);
            }
        }
    }
    // Without this the test would pass even if no drop were ever born. A slot that dies and is
    // born again in a later frame counts twice.
    EXPECT_GE(born, 300);
}

TEST_F(WeatherTest, WithoutFillNowTheFirstFrameDrawsNothing) {
    CEasyRain& rain = rain_;
    CEasySnow& snow = snow_;
    CEasyLeaf& leaf = leaf_;
    // Snow and leaves get a picture so that a black target means nothing was spawned, not that
    // there was nothing to draw with.
    MakePicture(*snow.GetImage(0), 8, 8, 255, 255, 255);
    MakePicture(*leaf.GetImage(0), 64, 64, 255, 255, 255);
    rain.Start(&target_, CWeatherEffect::kPriority, 0, 1);
    snow.Start(&target_, CWeatherEffect::kPriority, 0, 1);
    leaf.Start(&target_, CWeatherEffect::kPriority, 0, 1);
    rain.OnDraw();
    snow.OnDraw();
    leaf.OnDraw();
    EXPECT_TRUE(IsBlack());
    // The same rain started again with filling on must show at once, which proves that the black
    // target came from the fill flag.
    rain.Start(&target_, CWeatherEffect::kPriority, 1, 1);
    rain.OnDraw();
    EXPECT_FALSE(IsBlack());
}

TEST_F(WeatherTest, HiddenWeatherNeitherMovesNorDraws) {
    CEasyRain& rain = rain_;
    rain.Start(&target_, CWeatherEffect::kPriority, 1, 1);
    rain.SetVisible(0);
    const double x = rain.GetDrop(3).x;
    rain.OnDraw();
    EXPECT_EQ(rain.GetDrop(3).x, x);
    EXPECT_TRUE(IsBlack());
    // Shown again, the same drop must move on the next draw, so its standing still above was due
    // to hiding.
    rain.SetVisible(1);
    rain.OnDraw();
    EXPECT_NE(rain.GetDrop(3).x, x);
}

// The large leaf sits in slot 0, so drawing in plain slot order would put the small blue one on
// top. Red in the middle shows that size decides the order.
TEST_F(WeatherTest, TheLargestLeafIsDrawnLast) {
    CEasyLeaf& leaf = leaf_;
    MakePicture(*leaf.GetImage(0), 64, 64, 255, 0, 0);
    MakePicture(*leaf.GetImage(1), 64, 64, 0, 0, 255);
    leaf.SetParams(2, 0, 0.0, 1, 50, 80, 0.0, 0.0);
    leaf.Start(&target_, CWeatherEffect::kPriority, 1, 1);
    // Slot 0 large and red, slot 1 small and blue, on the same spot.
    const struct {
        double size;
        int image;
    } leaves[] = {{95.0, 0}, {5.0, 1}};
    // Start fills the slots with random leaves, so the fixed values are written through the
    // references after it.
    for (int i = 0; i < 2; ++i) {
        SLeaf& l = leaf.GetLeaf(i);
        l.x = 400.0;
        l.y = 100.0;
        l.size = leaves[i].size;
        l.image = leaves[i].image;
        l.rotation = 0.0;
        l.frame = 0;
    }
    leaf.OnDraw();
    uint32_t centre;
    // The pixel read is (432, 132), which is 32 right and 32 down from the leaves' position, the
    // middle of a 64 x 64 cell. The mask leaves out the top byte, so only the colour counts.
    std::memcpy(&centre, target_.Lock() + 132 * target_.GetPitch() + 432 * 4, 4);
    EXPECT_EQ(centre & 0xFFFFFF, 0xFF0000u);
}

TEST_F(WeatherTest, ALeafPictureWithoutFramesStillShowsItsFirstCell) {
    CEasyLeaf& leaf = leaf_;
    MakePicture(*leaf.GetImage(0), 64, 64, 255, 255, 255);
    // Filling is off so that leaves are born during the draws below, after the zero frame counts
    // are in place. The counts are set after Start because Start resets the cells.
    leaf.Start(&target_, CWeatherEffect::kPriority, 0, 1);
    for (int i = 0; i < 5; ++i) {
        leaf.SetImageCells(i, 64, 64, 0, 0);
    }
    for (int frame = 0; frame < 900; ++frame) {
        leaf.OnDraw();
    }
    for (int i = 0; i < leaf.GetCount(); ++i) {
        if (leaf.GetLeaf(i).alive) {
            EXPECT_EQ(leaf.GetLeaf(i).frames, 1);
            EXPECT_EQ(leaf.GetLeaf(i).frame, 0);
        }
    }
}

// Leaves placed by Start copy the cells set before it and keep their 6 frames, while the effect's
// own cells go back to one frame 64 wide. Cells meant for later leaves must therefore be set after
// Start.
TEST_F(WeatherTest, StartResetsTheLeafCellsAfterPreFilling) {
    CEasyLeaf& leaf = leaf_;
    leaf.SetImageCells(0, 80, 64, 6, 4);
    leaf.SetImageCells(1, 80, 64, 6, 4);
    leaf.SetImageCells(2, 80, 64, 6, 4);
    leaf.Start(&target_, CWeatherEffect::kPriority, 1, 1);
    EXPECT_EQ(leaf.GetLeaf(0).frames, 6);
    EXPECT_GE(leaf.GetLeaf(0).ticks_per_frame, 4);
    EXPECT_EQ(leaf.GetCells(0).width, 64);
    EXPECT_EQ(leaf.GetCells(0).frames, 1);
}

// The look of each weather, pinned: thirty frames from a seeded generator.
TEST_F(WeatherTest, EachWeatherDrawsItsPinnedFrame) {
    struct Case {
        const char* name;
        uint64_t hash;
    };
    CEasyRain& rain = rain_;
    CEasySnow& snow = snow_;
    CEasyLeaf& leaf = leaf_;
    MakePicture(*snow.GetImage(0), 8, 8, 90, 90, 110);
    MakePicture(*snow.GetImage(1), 6, 6, 60, 60, 80);
    MakePicture(*snow.GetImage(2), 4, 4, 120, 120, 120);
    for (int i = 0; i < 3; ++i) {
        // Each leaf picture is 128 x 48, two cells of 64 x 48 side by side, to match the two
        // frames set after Start.
        MakePicture(*leaf.GetImage(i), 64 * 2, 48, 200 - i * 40, 100, 20);
    }
    rain.SetParams(1999, 10, 4, 5, 30);
    snow.SetParams(1999, 0, 1.0, 20, 50, 20, 0.0);
    leaf.SetParams(300, 10, 5.0, 10, 50, 80, 0.0, 0.2);
    CWeatherEffect* effects[] = {&rain, &snow, &leaf};
    // The order must match that of the effects array, since one index picks from both.
    const Case cases[] = {{"rain", 8197264504536644195ull},
                          {"snow", 1055300622498027666ull},
                          {"leaf", 1390473589273908947ull}};
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(cases[e].name);
        target_.Clear(0, 0, 0);
        // Seeding comes before Start because the filling already uses random numbers. Doing it for
        // each effect keeps a hash independent of the effects run before it.
        core::SeedRandom(2024);
        switch (e) {
            case 0:
                rain.Start(&target_, CWeatherEffect::kPriority, 1, 1);
                break;
            case 1:
                snow.Start(&target_, CWeatherEffect::kPriority, 1, 1);
                break;
            default:
                leaf.Start(&target_, CWeatherEffect::kPriority, 1, 1);
                // Set after Start, which would reset them; this reaches only leaves born during
                // the thirty frames, as those already placed keep their own frame count.
                for (int i = 0; i < 3; ++i) {
                    leaf.SetImageCells(i, 64, 48, 2, 3);
                }
                break;
        }
        for (int frame = 0; frame < 30; ++frame) {
            // Only the last frame is left to hash, but the earlier ones still count through the
            // positions and random numbers they lead to.
            target_.Clear(0, 0, 0);
            // Run is called on the effect itself, so the others still in the task list do not draw
            // into this frame.
            effects[e]->Run(1);
        }
        // Tells an empty frame apart from one that merely changed. The hash also covers the fourth
        // byte of each pixel, which IsBlack skips.
        EXPECT_FALSE(IsBlack());
        EXPECT_EQ(Hash(), cases[e].hash);
    }
}

}  // namespace
