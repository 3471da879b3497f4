// The lightening lines and the grey display of an alpha plane.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::PixelAt;

using SurfaceLineTest = BlendTest;

// The points a line lit on a black 8888 surface without an alpha plane.
std::set<std::pair<int, int>> LitPoints(int x1, int y1, int x2, int y2) {
    CDirectDrawSurface s;
    s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat8888);
    s.GetAlphaMap().Destroy();
    s.DrawLine(x1, y1, x2, y2, 255);
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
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
    EXPECT_EQ(LitPoints(0, 0, 3, 1), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(LitPoints(3, 1, 0, 0), (Points{{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(LitPoints(1, 0, 1, 3), (Points{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(LitPoints(0, 0, 2, 2), (Points{{0, 0}, {1, 1}, {2, 2}}));  // a tie walks x
    // Clipped to the surface; wholly outside draws nothing and still answers 0.
    EXPECT_EQ(LitPoints(-3, 2, 10, 2).size(), 8u);
    EXPECT_TRUE(LitPoints(-5, -5, -1, 20).empty());
}

TEST_F(SurfaceLineTest, LightenedPixelInEachFormat) {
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

TEST_F(SurfaceLineTest, AlphaAndMaskLeavePoints) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    s.GetAlphaMap().Fill(255);
    ASSERT_EQ(s.DrawLine(0, 0, 3, 3, 200), 0);
    EXPECT_EQ(PixelAt(s, 1, 1), 0u);
    CAlphaMap mask;
    mask.Create(4, 4);
    mask.FillRect(0, 0, 1, 1, 1);
    ASSERT_EQ(s.DrawLineMasked(0, 0, 3, 3, 255, mask), 0);
    EXPECT_EQ(PixelAt(s, 0, 0), 0u);
    EXPECT_EQ(PixelAt(s, 1, 1), 0xFFFFFFFFu);
    ASSERT_EQ(s.DrawLineMasked(0, 3, 3, 3, 255, CAlphaMap{}), 0);  // an empty mask masks nothing
    EXPECT_EQ(PixelAt(s, 0, 3), 0xFFFFFFFFu);
    s.Release();
    EXPECT_EQ(s.DrawLine(0, 0, 1, 1, 255), 1);
}

TEST_F(SurfaceLineTest, AlphaMapGreyInEachFormat) {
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
        ASSERT_EQ(s.DrawAlphaMapGrey(0, 0, 4, 4, plane, 1, 1), 0);
        EXPECT_EQ(PixelAt(s, 1, 1), expected) << format;
        EXPECT_EQ(PixelAt(s, 2, 2), 0u) << format;  // past the plane
        EXPECT_EQ(s.DrawAlphaMapGrey(4, 0, 4, 4, plane, 0, 0), 1);
    }
}

TEST_F(SurfaceLineTest, PictureTwinLineSkipsOpaqueAlpha) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    s.GetAlphaMap().FillRect(1, 0, 1, 1, 255);
    ASSERT_EQ(s.DrawLine(0, 0, 3, 0, 255), 0);
    EXPECT_EQ(s.GetPixelPtr(0, 0)[0], 255);
    EXPECT_EQ(s.GetPixelPtr(1, 0)[0], 0);
}

}  // namespace
