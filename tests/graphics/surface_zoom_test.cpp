// The bilinear zoom with alpha and its sampler.
#include <gtest/gtest.h>

#include "graphics/surface_zoom.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::kAllFormats;
using graphics_test::PixelAt;
using graphics_test::SetPixel;

class SurfaceZoomTest : public BlendTest {
  protected:
    // A black surface with an alpha plane of one value.
    static void Make(CDirectDrawSurface& s, int w, int h, SurfaceFormat format, uint8_t alpha) {
        s.Release();
        ASSERT_EQ(s.Create(w, h, kSurfaceSystemMemory, format), 0);
        s.Clear(0, 0, 0);
        s.GetAlphaMap().Fill(alpha);
    }
};

TEST_F(SurfaceZoomTest, SampleBilinearEdgeValues) {
    EXPECT_EQ(graphics::SampleBilinear(0, 0, 77, 1, 2, 3), 77);
    EXPECT_EQ(graphics::SampleBilinear(13, 200, 255, 255, 255, 255), 255);
    EXPECT_EQ(graphics::SampleBilinear(128, 128, 255, 0, 0, 0), 63);
}

TEST_F(SurfaceZoomTest, ScaledSizesOfZeroAndClippingAreRefused) {
    CDirectDrawSurface target, source;
    Make(target, 32, 32, kSurfaceFormat8888, 0);
    Make(source, 10, 4, kSurfaceFormat8888, 255);
    EXPECT_EQ(target.ZoomAlphaBlt(0, 0, &source, 100), 1);  // 10 * 100 / 1024 = 0
    Make(source, 40, 1, kSurfaceFormat8888, 255);
    EXPECT_EQ(target.ZoomAlphaBlt(0, 0, &source, 512), 2);  // height 0
    Make(source, 4, 4, kSurfaceFormat8888, 255);
    EXPECT_EQ(target.ZoomAlphaBlt(40, 0, &source, 1024), 3);
    // A source without an alpha plane has nothing to sample.
    CDirectDrawSurface bare;
    ASSERT_EQ(bare.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    bare.GetAlphaMap().Destroy();
    EXPECT_EQ(target.ZoomAlphaBlt(0, 0, &bare, 1024), 2);
}

TEST_F(SurfaceZoomTest, OpaqueSourceAtFullSizeInEveryFormat) {
    // Full-intensity red comes out one step lower in the 16-bit formats' in-place arithmetic.
    struct Case {
        SurfaceFormat format;
        uint32_t red;
        uint32_t expected;
    };
    const Case cases[] = {{kSurfaceFormat555, 0x7C00, 30u << 10},
                          {kSurfaceFormat565, 0xF800, 30u << 11},
                          {kSurfaceFormat888, 0xFF0000, 0xFF0000},
                          {kSurfaceFormat8888, 0xFF0000, 0xFF0000}};
    for (const Case& c : cases) {
        CDirectDrawSurface target, source;
        Make(target, 8, 8, c.format, 200);
        Make(source, 4, 4, c.format, 255);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                SetPixel(source, x, y, c.red);
            }
        }
        source.GetAlphaMap().FillRect(0, 0, 1, 1, 100);
        ASSERT_EQ(target.ZoomAlphaBlt(2, 2, &source, 1024), 0) << c.format;
        EXPECT_EQ(PixelAt(target, 3, 3), c.expected) << c.format;
        EXPECT_EQ(PixelAt(target, 1, 1), 0u) << c.format;
        // The sampled alpha is added to the target's own, up to 255.
        EXPECT_EQ(target.GetAlphaMap().GetRow(3)[3], 255) << c.format;
        EXPECT_EQ(target.GetAlphaMap().GetRow(2)[2], 255) << c.format;  // 200 + 100
        EXPECT_EQ(target.GetAlphaMap().GetRow(1)[1], 200) << c.format;
    }
}

TEST_F(SurfaceZoomTest, ATransparentTopLeftIsSkippedExceptIn565) {
    for (const SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface target, source;
        Make(target, 8, 8, format, 0);
        Make(source, 2, 2, format, 0);
        for (int i = 0; i < 4; ++i) {
            SetPixel(source, i % 2, i / 2,
                     format == kSurfaceFormat555   ? 0x7FFF
                     : format == kSurfaceFormat565 ? 0xFFFF
                                                   : 0xFFFFFF);
        }
        source.GetAlphaMap().FillRect(1, 0, 1, 1, 255);
        // Twice the size: target (0, 0) samples the top-left at fraction 0, (1, 0) halfway to
        // the top-right.
        ASSERT_EQ(target.ZoomAlphaBlt(0, 0, &source, 2048), 0);
        const bool touched = PixelAt(target, 1, 0) != 0;
        EXPECT_EQ(touched, format == kSurfaceFormat565) << format;
    }
}

TEST_F(SurfaceZoomTest, HalfSizeSamplesEverySecondPixel) {
    CDirectDrawSurface target, source;
    Make(target, 8, 8, kSurfaceFormat8888, 0);
    Make(source, 8, 2, kSurfaceFormat8888, 255);
    for (int x = 0; x < 8; ++x) {
        SetPixel(source, x, 0, static_cast<uint32_t>(x * 20));
        SetPixel(source, x, 1, static_cast<uint32_t>(x * 20));
    }
    ASSERT_EQ(target.ZoomAlphaBlt(0, 0, &source, 512), 0);
    for (int x = 0; x < 4; ++x) {
        // Opaque at fraction 0: T2(d, 255) + T1(c, 255) = c.
        EXPECT_EQ(PixelAt(target, x, 0) & 0xFF, static_cast<uint32_t>(x * 40)) << x;
    }
    EXPECT_EQ(PixelAt(target, 4, 0), 0u);
}

}  // namespace
