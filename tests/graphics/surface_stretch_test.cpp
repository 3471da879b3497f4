// The stretched copy, the additive stretch and the rotating zoom.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/effect_tables.h"
#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::FillRandom;
using graphics_test::PixelAt;
using graphics_test::SetPixel;

class SurfaceStretchTest : public BlendTest {
  protected:
    static void SetUpTestSuite() {
        BlendTest::SetUpTestSuite();
        GetEffectTables().Build(16, 16);
    }
    // A w x h 8888 surface whose pixel (x, y) is x + 16 * y + 1.
    static void MakeNumbered(CDirectDrawSurface& s, int w, int h) {
        ASSERT_EQ(s.Create(w, h, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                SetPixel(s, x, y, static_cast<uint32_t>(x + 16 * y + 1));
            }
        }
    }
};

TEST_F(SurfaceStretchTest, StretchBltNearestSampleKeepsTheLastColumnAndRow) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(16, 16, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    MakeNumbered(source, 3, 3);
    // 3 to 10: a ratio of 3.333..., whose truncation must not lose the tenth column.
    ASSERT_EQ(target.StretchBlt(1, 2, 10, 10, &source, 0, 0, 3, 3), 0);
    EXPECT_EQ(PixelAt(target, 1, 2), 1u);
    EXPECT_EQ(PixelAt(target, 10, 11), 3u + 32u);  // source (2, 2)
    EXPECT_EQ(PixelAt(target, 11, 2), 0u);
    EXPECT_EQ(PixelAt(target, 4, 2), 1u);  // column 3 samples 3 * 3 / 10 = 0
    EXPECT_EQ(PixelAt(target, 5, 2), 2u);  // column 4 samples 1
    // Clipped on the left and the top, the samples stay those of the whole stretch.
    target.Clear(0, 0, 0);
    ASSERT_EQ(target.StretchBlt(-4, -4, 10, 10, &source, 0, 0, 3, 3), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 2u + 16u);  // position 4 samples source 1
    // Halving samples every second pixel.
    CDirectDrawSurface wide;
    MakeNumbered(wide, 8, 2);
    ASSERT_EQ(target.StretchBlt(0, 0, 4, 1, &wide, 0, 0, 8, 2), 0);
    EXPECT_EQ(PixelAt(target, 3, 0), 7u);
}

TEST_F(SurfaceStretchTest, StretchBltResults) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    MakeNumbered(source, 4, 4);
    EXPECT_EQ(target.StretchBlt(0, 0, 0, 4, &source, 0, 0, 4, 4), 1);
    EXPECT_EQ(target.StretchBlt(0, 0, 4, 4, &source, 0, 0, 0, 4), 2);  // never divided by
    EXPECT_EQ(target.StretchBlt(0, 0, 4, 4, &source, 0, 0, 4, -1), 2);
    EXPECT_EQ(target.StretchBlt(8, 0, 4, 4, &source, 0, 0, 4, 4), 2);
    EXPECT_EQ(target.StretchBlt(0, 0, 4, 4, &source, 4, 0, 4, 4), 2);
    // A source rectangle reaching past the source draws only what it covers.
    ASSERT_EQ(target.StretchBlt(0, 0, 8, 8, &source, 2, 2, 4, 4), 0);
    EXPECT_EQ(PixelAt(target, 3, 3), 4u + 48u);  // source (3, 3)
    EXPECT_EQ(PixelAt(target, 4, 4), 0u);
    // Within one surface every pixel is read before it is written.
    CDirectDrawSurface self;
    MakeNumbered(self, 8, 8);
    ASSERT_EQ(self.StretchBlt(0, 0, 8, 8, &self, 0, 0, 4, 4), 0);
    EXPECT_EQ(PixelAt(self, 7, 7), 4u + 48u);
}

TEST_F(SurfaceStretchTest, StretchBltAddSaturatesAndHonoursTheMask) {
    for (const SurfaceFormat format : graphics_test::kAllFormats) {
        CDirectDrawSurface target, white, black;
        ASSERT_EQ(target.Create(6, 6, kSurfaceSystemMemory, format), 0);
        ASSERT_EQ(white.Create(2, 2, kSurfaceSystemMemory, format), 0);
        ASSERT_EQ(black.Create(2, 2, kSurfaceSystemMemory, format), 0);
        target.Clear(10, 100, 200);
        const uint32_t before = PixelAt(target, 0, 0);
        white.Clear(255, 255, 255);
        ASSERT_EQ(target.StretchBltAdd(0, 0, 6, 6, &black), 0);
        EXPECT_EQ(PixelAt(target, 5, 5), before) << format;
        CAlphaMap mask;
        mask.Create(6, 6);
        mask.FillRect(0, 0, 1, 1, 255);
        ASSERT_EQ(target.StretchBltAddMasked(0, 0, 6, 6, &white, mask), 0);
        EXPECT_EQ(PixelAt(target, 0, 0), before) << format;
        EXPECT_EQ(PixelAt(target, 5, 5), PixelAt(white, 1, 1)) << format;
    }
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(6, 6, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    ASSERT_EQ(source.Create(2, 2, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    EXPECT_EQ(target.StretchBltAdd(0, 0, 0, 6, &source), 3);
    EXPECT_EQ(target.StretchBltAdd(6, 0, 6, 6, &source), 3);
    source.Release();
    EXPECT_EQ(target.StretchBltAdd(0, 0, 6, 6, &source), 2);
    EXPECT_EQ(source.StretchBltAdd(0, 0, 1, 1, &target), 1);
}

// Without a mask a row is added as one run; the bytes must be those of a plane of 0 bytes
// over the whole target, which splits nothing, shrunk, kept, grown and clipped on each side.
TEST_F(SurfaceStretchTest, AnUnmaskedAddGivesTheBytesOfAMaskThatMasksNothing) {
    struct Case {
        const char* what;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"shrunk", 5, 3, 9, 7},
        {"kept", 0, 0, 16, 16},
        {"grown", 10, 10, 37, 29},
        {"past the left and top", -7, -4, 20, 21},
        {"past the right and bottom", 30, 20, 31, 30},
    };
    std::mt19937 random(5);
    for (const SurfaceFormat format : graphics_test::kAllFormats) {
        CDirectDrawSurface picture;
        ASSERT_EQ(picture.Create(16, 16, kSurfaceSystemMemory, format), 0);
        FillRandom(picture, random);
        CAlphaMap nothing;
        nothing.Create(48, 40);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", format " + std::to_string(format));
            CDirectDrawSurface plain, masked;
            ASSERT_EQ(plain.Create(48, 40, kSurfaceSystemMemory, format), 0);
            ASSERT_EQ(masked.Create(48, 40, kSurfaceSystemMemory, format), 0);
            FillRandom(plain, random);
            masked.Blt(0, 0, 48, 40, &plain, 0, 0, 0);
            ASSERT_EQ(plain.StretchBltAdd(c.x, c.y, c.w, c.h, &picture), 0);
            ASSERT_EQ(masked.StretchBltAddMasked(c.x, c.y, c.w, c.h, &picture, nothing), 0);
            EXPECT_EQ(std::memcmp(plain.Lock(), masked.Lock(), size_t(plain.GetPitch()) * 40), 0);
        }
    }
}

TEST_F(SurfaceStretchTest, RotateAtAngleZeroCopiesAndLeavesPureGreen) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(16, 16, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    MakeNumbered(source, 4, 4);
    SetPixel(source, 1, 1, 0x00FF00);
    EXPECT_EQ(target.RotateZoomBlt(3, 5, &source, 0, 0, 4, 4, 0, 3.5f), 1);
    ASSERT_EQ(target.RotateZoomBlt(3, 5, &source, 0, 0, 4, 4, 0, 1024.0f), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint32_t expected = x == 1 && y == 1 ? 0u : static_cast<uint32_t>(x + 16 * y + 1);
            EXPECT_EQ(PixelAt(target, 3 + x, 5 + y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelAt(target, 7, 5), 0u);
    EXPECT_EQ(PixelAt(target, 2, 5), 0u);
}

TEST_F(SurfaceStretchTest, RotateAQuarterTurn) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(16, 16, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    MakeNumbered(source, 4, 4);
    ASSERT_EQ(target.RotateZoomBlt(4, 4, &source, 0, 0, 4, 4, 256, 1024.0f), 0);
    // Sine 1024, cosine 0 at a quarter turn: destination (X, Y) samples source (Y - 4, 8 - X),
    // rows becoming columns. The bounding square runs from 4 to 8 (D = trunc(sqrt(2 * 2 * 2))),
    // so column 8, which would show the source's top row, lies outside it.
    for (int y = 4; y < 8; ++y) {
        for (int x = 5; x < 8; ++x) {
            EXPECT_EQ(PixelAt(target, x, y), static_cast<uint32_t>(y - 4 + 16 * (8 - x) + 1))
                << x << "," << y;
        }
        EXPECT_EQ(PixelAt(target, 8, y), 0u);
    }
}

TEST_F(SurfaceStretchTest, RotateSamplesOnlyInsideTheSource) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(16, 16, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    MakeNumbered(source, 4, 4);
    // A cell that reaches past the source on every side draws only the source's pixels.
    ASSERT_EQ(target.RotateZoomBlt(0, 0, &source, -2, -2, 8, 8, 0, 1024.0f), 0);
    EXPECT_EQ(PixelAt(target, 2, 2), 1u);
    EXPECT_EQ(PixelAt(target, 5, 5), 4u + 48u);
    EXPECT_EQ(PixelAt(target, 1, 1), 0u);
    EXPECT_EQ(PixelAt(target, 6, 6), 0u);
    EXPECT_EQ(target.RotateZoomBlt(100, 100, &source, 0, 0, 4, 4, 0, 1024.0f), 2);
    // A mask byte of 255 leaves the pixel; an empty mask masks nothing.
    target.Clear(0, 0, 0);
    CAlphaMap mask;
    mask.Create(16, 16);
    mask.FillRect(0, 0, 1, 1, 255);
    ASSERT_EQ(target.RotateZoomBltMasked(0, 0, &source, 0, 0, 4, 4, 0, 1024.0f, mask), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 0u);
    EXPECT_EQ(PixelAt(target, 1, 0), 2u);
    ASSERT_EQ(target.RotateZoomBltMasked(0, 0, &source, 0, 0, 4, 4, 0, 1024.0f, CAlphaMap{}), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 1u);
    source.Release();
    EXPECT_EQ(target.RotateZoomBlt(0, 0, &source, 0, 0, 4, 4, 0, 1024.0f), 3);
}

TEST_F(SurfaceStretchTest, RotateAtTheSmallestZoomFarFromTheOrigin) {
    // At zoom 4 one destination pixel steps 256 source pixels, so the start values at the
    // surface's origin, 1000 pixels from the centre, pass 2^31 in 16.16.
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(1024, 1024, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    ASSERT_EQ(source.Create(512, 512, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    for (const int y : {0, 256}) {
        for (const int x : {0, 256}) {
            SetPixel(source, x, y, static_cast<uint32_t>(1 + x + 2 * y));
        }
    }
    // Centre (1000, 1000); the square of half-size 1 holds four pixels, u = 256 (X - 999).
    ASSERT_EQ(target.RotateZoomBlt(744, 744, &source, 0, 0, 512, 512, 0, 4.0f), 0);
    EXPECT_EQ(PixelAt(target, 999, 999), 1u);
    EXPECT_EQ(PixelAt(target, 1000, 999), 257u);
    EXPECT_EQ(PixelAt(target, 1000, 1000), 769u);
    EXPECT_EQ(PixelAt(target, 1001, 1000), 0u);
}

TEST_F(SurfaceStretchTest, RotateGivesTheScalarBytesAtEveryLevel) {
    std::mt19937 random(21);
    CDirectDrawSurface source, start;
    ASSERT_EQ(source.Create(70, 40, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    FillRandom(source, random);
    for (int x = 0; x < 70; x += 3) {
        source.FillRect(x, 0, 1, 40, 0, 255, 0);  // colour-key columns
    }
    ASSERT_EQ(start.Create(96, 80, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    FillRandom(start, random);
    CAlphaMap mask, no_mask;
    mask.Create(60, 80);
    graphics_test::FillMixedAlpha(start, random);
    mask.SetBits(start.GetAlphaMap().GetPixels(), size_t{60} * 80);
    // Every quarter of the turn, shrunk, kept and grown, cells inside the source and reaching
    // past its edges, unmasked and masked, and the target turned onto itself.
    struct Case {
        int x, y, sx, sy, w, h, angle;
        float zoom;
        bool masked, onto_itself;
    };
    const Case cases[] = {
        {10, 8, 0, 0, 70, 40, 0, 1024.0f, false, false},
        {20, 16, 5, 3, 40, 30, 100, 1500.0f, false, false},
        {-30, 10, -10, -5, 90, 50, 300, 1900.0f, false, false},
        {30, 30, 20, 10, 50, 30, 511, 700.0f, false, false},
        {40, 20, 0, 0, 64, 40, 700, 2500.0f, true, false},
        {50, 50, 10, 0, 30, 40, 1000, 900.0f, false, false},
        {0, 0, 0, 0, 70, 40, 900, 9.0f, false, false},
        {20, 20, 20, 20, 40, 30, 2, 2048.0f, false, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> results[3];
        for (int level = 0; level < 3; ++level) {
            graphics::ScopedSimdLevel cap(static_cast<graphics::SimdLevel>(level));
            CDirectDrawSurface target;
            ASSERT_EQ(target.Create(96, 80, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
            target.Blt(0, 0, 96, 80, &start, 0, 0, 0);
            CDirectDrawSurface* from = c.onto_itself ? &target : &source;
            ASSERT_EQ(target.RotateZoomBltMasked(c.x, c.y, from, c.sx, c.sy, c.w, c.h, c.angle,
                                                 c.zoom, c.masked ? mask : no_mask),
                      0);
            results[level].assign(target.Lock(), target.Lock() + size_t(target.GetPitch()) * 80);
        }
        EXPECT_EQ(results[1], results[0]) << "SSE2, angle " << c.angle << " zoom " << c.zoom;
        EXPECT_EQ(results[2], results[0]) << "AVX2, angle " << c.angle << " zoom " << c.zoom;
    }
}

}  // namespace
