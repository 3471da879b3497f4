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
        graphics_test::MakeGrey(s, w, h, format, 0);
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

TEST_F(SurfaceZoomTest, ExOpacityAndSourceRectangleRules) {
    CDirectDrawSurface target, source;
    Make(target, 16, 16, kSurfaceFormat8888, 0);
    Make(source, 8, 8, kSurfaceFormat8888, 255);
    source.Clear(255, 255, 255);
    for (const int opacity : {0, 256}) {
        EXPECT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 0, 8, 8, 1024, opacity, 0), 0);
        EXPECT_EQ(PixelAt(target, 0, 0), 0u) << opacity;
    }
    // A rectangle past the right edge is cut to it: source columns 6 and 7, drawn at 0 and 1.
    ASSERT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 6, 0, 10, 2, 1024, 255, 0), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(target, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(target, 2, 0), 0u);
    EXPECT_EQ(PixelAt(target, 0, 2), 0u);
    // A rectangle that starts past the source keeps nothing and shifts no negative width.
    EXPECT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 9, 0, 4, 4, 1024, 255, 0), 1);
    EXPECT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 8, 4, 4, 1024, 255, 0), 2);
    EXPECT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 0, 8, 8, 64, 255, 0), 1);
    EXPECT_EQ(target.ZoomAlphaBltEx(16, 0, &source, 0, 0, 8, 8, 1024, 255, 0), 3);
    // The target's alpha plane is left.
    EXPECT_EQ(target.GetAlphaMap().GetRow(0)[0], 0);
}

TEST_F(SurfaceZoomTest, ExBlendsUnderOpacityAndLightens) {
    struct Case {
        SurfaceFormat format;
        int screen;
        uint32_t white, start, expected;
    };
    const Case cases[] = {
        // Blend at opacity 127 of opaque white over black: e = (128 * 256) >> 8 = 128.
        {kSurfaceFormat8888, 0, 0xFFFFFF, 0, 0x808080},  // T1(255, 128)
        // The 16-bit samples are taken in place and lose most in the lowest channel.
        {kSurfaceFormat555, 0, 0x7FFF, 0, 15u << 10 | 15u << 5 | 14u},
        // Lighten black by white at opacity 255: s = min(255, (256 * c) >> 8) = c.
        {kSurfaceFormat8888, 1, 0xFFFFFF, 0, 0xFEFEFE},
        // 565 samples white as 30, 62, 31; lightening black by them gives 29, 61, 30.
        {kSurfaceFormat565, 1, 0xFFFF, 0, 29u << 11 | 61u << 5 | 30u},
        // Lightening leaves the 8888 top byte, which has no sample.
        {kSurfaceFormat8888, 1, 0xFFFFFF, 0x7F000000, 0x7FFEFEFE},
    };
    for (const Case& c : cases) {
        CDirectDrawSurface target, source;
        Make(target, 4, 4, c.format, 0);
        Make(source, 4, 4, c.format, 255);
        for (int i = 0; i < 16; ++i) {
            SetPixel(source, i % 4, i / 4, c.white);
            SetPixel(target, i % 4, i / 4, c.start);
        }
        const int opacity = c.screen ? 255 : 127;
        ASSERT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 0, 4, 4, 1024, opacity, c.screen), 0);
        EXPECT_EQ(PixelAt(target, 1, 1), c.expected) << c.format << " screen " << c.screen;
    }
}

TEST_F(SurfaceZoomTest, ExSamplesStayInsideTheSource) {
    // At half size a 3-row rectangle low in a tall source steps 3 rows a pixel from the
    // source's origin: the rows that would pass the source's bottom are not drawn.
    CDirectDrawSurface target, source;
    Make(target, 64, 64, kSurfaceFormat8888, 0);
    Make(source, 4, 100, kSurfaceFormat8888, 255);
    source.Clear(255, 255, 255);
    ASSERT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 90, 4, 3, 512, 255, 0), 3);
    ASSERT_EQ(target.ZoomAlphaBltEx(0, 0, &source, 0, 30, 4, 3, 512, 255, 0), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFFFFFFu);  // scaled row 15 samples row 45
}

TEST_F(SurfaceZoomTest, PictureTwinZoomsAsThe888Surface) {
    CDirectDrawSurface target, source;
    ASSERT_EQ(target.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    ASSERT_EQ(source.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    source.CDIB::FillRect(0, 0, 4, 4, 0, 0, 255);
    source.GetAlphaMap().Fill(255);
    ASSERT_EQ(target.ZoomAlphaBlt(2, 2, &source, 1024), 0);
    EXPECT_EQ(target.GetPixelPtr(3, 3)[2], 255);
    EXPECT_EQ(target.GetAlphaMap().GetRow(3)[3], 255);
    EXPECT_EQ(target.GetPixelPtr(1, 1)[2], 0);
}

}  // namespace
