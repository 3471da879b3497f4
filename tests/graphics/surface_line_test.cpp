// The lightening lines and the grey display of an alpha plane.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/blend_tables.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::PixelAt;

using SurfaceLineTest = BlendTest;

// The points a line lit on a black 8888 surface without an alpha plane.
std::set<std::pair<int, int>> LitPoints(int x1, int y1, int x2, int y2) {
    CDirectDrawSurface s;
    // The result is not asserted because gtest's ASSERT macros return void and this function
    // returns a set.
    s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat8888);
    // Create gives the surface an alpha plane. With it gone no point can be held back, so the
    // result depends on the line walk and the clipping alone.
    s.GetAlphaMap().Destroy();
    s.DrawLine(x1, y1, x2, y2, 255);
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The set drops order and repeats, so it shows which points were lit but not how often
            // or in what sequence.
            if (PixelAt(s, x, y) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

TEST_F(SurfaceLineTest, BresenhamPointsBothEndsIncluded) {
    using Points = std::set<std::pair<int, int>>;
    EXPECT_EQ(LitPoints(5, 5, 5, 5), (Points{{5, 5}}));
    // y is x / 3 rounded: 0.33 stays on row 0 and 0.67 goes to row 1. The same points are expected
    // when the line is drawn from the other end.
    EXPECT_EQ(LitPoints(0, 0, 3, 1), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(LitPoints(3, 1, 0, 0), (Points{{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(LitPoints(1, 0, 1, 3), (Points{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(LitPoints(0, 0, 2, 2), (Points{{0, 0}, {1, 1}, {2, 2}}));  // a tie walks x
    // Clipped to the surface; wholly outside draws nothing and still answers 0.
    EXPECT_EQ(LitPoints(-3, 2, 10, 2).size(), 8u);
    // y crosses all the rows, but x stays between -5 and -1, so no point reaches the surface.
    EXPECT_TRUE(LitPoints(-5, -5, -1, 20).empty());
}

TEST_F(SurfaceLineTest, LightenedPixelInEachFormat) {
    // From black, 555 ends one short at 30 while 565 reaches 31 and 63, so the two 16-bit formats
    // do not round alike. In 8888 the top byte is lightened like the other three.
    const std::pair<SurfaceFormat, uint32_t> cases[] = {
        {kSurfaceFormat555, 30u << 10 | 30u << 5 | 30u},  // (31 * 255) >> 8
        {kSurfaceFormat565, 31u << 11 | 63u << 5 | 31u},
        {kSurfaceFormat888, 0xFFFFFF},
        {kSurfaceFormat8888, 0xFFFFFFFF},
    };
    for (const auto& [format, expected] : cases) {
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, format), 0);
        ASSERT_EQ(s.DrawLine(0, 0, 3, 0, 255), 0);
        EXPECT_EQ(PixelAt(s, 2, 0), expected) << format;
    }
}

// Every byte of an 8888 or 888 point at every level takes the t2 weight of the level and
// gains the level: a line a row, the bytes 0..255 across it.
TEST_F(SurfaceLineTest, EveryByteAtEveryLevelGainsItsT2Weight) {
    for (SurfaceFormat format : {kSurfaceFormat888, kSurfaceFormat8888}) {
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(256, 256, kSurfaceSystemMemory, format), 0);
        s.GetAlphaMap().Destroy();
        const int bytes = format == kSurfaceFormat8888 ? 4 : 3;
        for (int y = 0; y < 256; ++y) {
            uint8_t* row = s.Lock() + size_t(y) * s.GetPitch();
            for (int i = 0; i < 256 * bytes; ++i) {
                // The channels are 85 apart, so each one meets all 256 values along the row while
                // the bytes of a pixel differ. Pixel 10 holds 10, 95, 180 and, in 8888, 265
                // wrapped to 9.
                row[i] = static_cast<uint8_t>(i / bytes + i % bytes * 85);
            }
        }
        std::vector<SSurfaceLine> lines;
        for (int level = 0; level < 256; ++level) {
            // The row number is also the level, and each line runs from x = 255 down to 0. Row 3
            // is passed level 259, which must act as 3.
            lines.push_back({255, level, 0, level, level + 256});  // the level is taken mod 256
        }
        ASSERT_EQ(s.DrawLines(lines.data(), static_cast<int>(lines.size())), 0);
        for (int l = 0; l < 256; ++l) {
            const uint8_t* row = s.Lock() + size_t(l) * s.GetPitch();
            for (int i = 0; i < 256 * bytes; ++i) {
                // The drawing has overwritten the byte, so its start value is worked out again
                // with the formula used for the fill.
                const auto c = static_cast<uint8_t>(i / bytes + i % bytes * 85);
                // The sum is not cut to a byte, so a weight plus level above 255 would fail the
                // comparison instead of wrapping.
                ASSERT_EQ(row[i], graphics::WeightT2(c, static_cast<uint8_t>(l)) + l)
                    << "format " << format << " byte " << int(c) << " level " << l;
            }
        }
    }
}

TEST_F(SurfaceLineTest, AlphaAndMaskLeavePoints) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    s.GetAlphaMap().Fill(255);
    ASSERT_EQ(s.DrawLine(0, 0, 3, 3, 200), 0);
    EXPECT_EQ(PixelAt(s, 1, 1), 0u);
    CAlphaMap mask;
    mask.Create(4, 4);
    mask.FillRect(0, 0, 1, 1, 1);
    // The surface's own plane is still 255 all over, yet (1, 1) must light up: the masked call
    // goes by the given mask in place of that plane. A mask byte of 1 is enough to hold back (0,
    // 0).
    ASSERT_EQ(s.DrawLineMasked(0, 0, 3, 3, 255, mask), 0);
    EXPECT_EQ(PixelAt(s, 0, 0), 0u);
    EXPECT_EQ(PixelAt(s, 1, 1), 0xFFFFFFFFu);
    ASSERT_EQ(s.DrawLineMasked(0, 3, 3, 3, 255, CAlphaMap{}), 0);  // an empty mask masks nothing
    EXPECT_EQ(PixelAt(s, 0, 3), 0xFFFFFFFFu);
    s.Release();
    EXPECT_EQ(s.DrawLine(0, 0, 1, 1, 255), 1);
}

// A batch gives the bytes of its lines drawn one by one, whichever rows of the plane hold
// bytes that block points and however the plane's size differs from the surface's.
TEST_F(SurfaceLineTest, ABatchOfLinesGivesEachLineDrawnInTurn) {
    struct Plane {
        const char* what;
        int w, h;
        std::vector<std::pair<int, int>> blocking;  // points whose byte is not 0
    };
    // Some bytes sit right on the lines below, such as (17, 12), where a row and a column cross.
    // In the last plane (40, 4) and (59, 12) lie past the surface's 40 columns and must hold
    // nothing back.
    const Plane planes[] = {
        {"the surface's size", 40, 30, {{0, 0}, {39, 4}, {17, 12}, {20, 20}, {5, 29}}},
        {"empty", 0, 0, {}},
        {"narrower and shorter", 20, 10, {{19, 4}, {0, 9}, {17, 5}}},
        {"wider, with bytes past the surface", 60, 30, {{40, 4}, {59, 12}, {3, 4}}},
    };
    // Sloping, upright, level, single-point, clipped and wholly outside lines are mixed, and some
    // cross, so a point can be lightened twice. Level 300 counts as 44.
    const SSurfaceLine lines[] = {
        {0, 0, 39, 29, 200}, {39, 0, 0, 29, 90},  {17, -5, 17, 40, 40},  {-10, 12, 50, 12, 15},
        {5, 29, 6, 0, 255},  {20, 20, 20, 20, 7}, {-5, -5, -1, -20, 99}, {-3, 4, 45, 4, 300},
    };
    std::mt19937 random(7);
    for (SurfaceFormat format : graphics_test::kAllFormats) {
        for (const Plane& plane : planes) {
            SCOPED_TRACE(std::string(plane.what) + ", format " + std::to_string(format));
            CDirectDrawSurface batch, one_by_one;
            for (CDirectDrawSurface* s : {&batch, &one_by_one}) {
                ASSERT_EQ(s->Create(40, 30, kSurfaceSystemMemory, format), 0);
                // The plane that Create made is removed first; with w = 0 none replaces it and the
                // surface is drawn on without a plane.
                s->GetAlphaMap().Destroy();
                if (plane.w > 0) {
                    s->GetAlphaMap().Create(plane.w, plane.h);
                }
                for (const auto& [x, y] : plane.blocking) {
                    // The values run from 1 at x = 0 to 60 at x = 59, so none is 255: the batch
                    // has to treat partial alpha just as the single line does.
                    s->GetAlphaMap().FillRect(x, y, 1, 1, static_cast<uint8_t>(1 + x));
                }
            }
            graphics_test::FillRandom(batch, random);
            // Both surfaces must start from the same random pixels, or the comparison would show
            // differing backgrounds rather than differing lines.
            one_by_one.Blt(0, 0, 40, 30, &batch, 0, 0, 0);
            ASSERT_EQ(batch.DrawLines(lines, std::size(lines)), 0);
            for (const SSurfaceLine& l : lines) {
                one_by_one.DrawLine(l.x1, l.y1, l.x2, l.y2, l.level);
            }
            // The full pitch of all 30 rows is compared, so a stray point anywhere in the buffer
            // shows up, not just one on a line.
            EXPECT_EQ(std::memcmp(batch.Lock(), one_by_one.Lock(), size_t(batch.GetPitch()) * 30),
                      0);
        }
    }
}

TEST_F(SurfaceLineTest, AlphaMapGreyInEachFormat) {
    // The grey 200 is cut to the width of each channel: 200 >> 3 = 25 for five bits, 200 >> 2 = 50
    // for six, and 0xC8 for a full byte.
    const std::pair<SurfaceFormat, uint32_t> cases[] = {
        {kSurfaceFormat555, 25u << 10 | 25u << 5 | 25u},
        {kSurfaceFormat565, 25u << 11 | 50u << 5 | 25u},
        {kSurfaceFormat888, 0xC8C8C8},
        {kSurfaceFormat8888, 0x12C8C8C8},  // the top byte is left
    };
    for (const auto& [format, expected] : cases) {
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, format), 0);
        if (format == kSurfaceFormat8888) {
            graphics_test::SetPixel(s, 1, 1, 0x12000000);
        }
        CAlphaMap plane;
        plane.Create(3, 3);
        plane.FillRect(2, 2, 1, 1, 200);
        // Reading starts at (1, 1) of the plane, so its byte at (2, 2) lands on surface pixel (1,
        // 1). Pixel (2, 2) would need (3, 3), which the 3 x 3 plane lacks, and stays black.
        ASSERT_EQ(s.DrawAlphaMapGrey(0, 0, 4, 4, plane, 1, 1), 0);
        EXPECT_EQ(PixelAt(s, 1, 1), expected) << format;
        EXPECT_EQ(PixelAt(s, 2, 2), 0u) << format;  // past the plane
        // x = 4 equals the width, so no column is left to draw and the answer is 1.
        EXPECT_EQ(s.DrawAlphaMapGrey(4, 0, 4, 4, plane, 0, 0), 1);
    }
}

TEST_F(SurfaceLineTest, PictureTwinLineSkipsOpaqueAlpha) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    s.GetAlphaMap().FillRect(1, 0, 1, 1, 255);
    ASSERT_EQ(s.DrawLine(0, 0, 3, 0, 255), 0);
    // The first byte of each pixel is read through GetPixelPtr, so the test needs no pixel size
    // for kSurfaceFormatNone.
    EXPECT_EQ(s.GetPixelPtr(0, 0)[0], 255);
    EXPECT_EQ(s.GetPixelPtr(1, 0)[0], 0);
}

}  // namespace
