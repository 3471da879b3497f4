/*
 * Checks how glyphs are composited onto a surface that has a separate alpha value per pixel. Each
 * test paints a small raster of glyph samples, draws it through one style onto a test canvas, and
 * compares colour and alpha at chosen pixels. The blending formula is tested first by itself, then
 * through the styles: plain and outline replace pixels and make them opaque, while the smooth ones
 * weigh the colour by how much of the glyph covers the pixel. Expected values follow integer
 * division, which cuts fractions.
 */
#include "graphics/glyph_compositing_alpha.h"

#include <gtest/gtest.h>

#include "glyph_test_canvas.h"

namespace graphics {
namespace {

using testing::FieldMax;
using testing::FieldPixel;
using testing::GlyphCanvas;
using testing::kAllFormats;
using testing::PaintRaster;

using testing::DrawStyle;
using testing::kAllStyles;
using testing::ScaleOf;
using testing::Style;

// Fixes the alpha argument to true, so the tests here reach the variants that also write alpha.
void Draw(Style style, GlyphCanvas& canvas, const GlyphCell& cell, const GlyphRaster& raster) {
    DrawStyle(style, true, canvas, cell, raster);
}

TEST(StraightAlphaOverTest, FollowsTheIntegerSourceOverFormula) {
    struct Case {
        uint32_t weight, alpha, old_channel, new_channel, channel, out_alpha;
    };
    // The old colour counts with alpha x (255 - weight) / 255. In the last case that is 128 x 192
    // / 255 = 96, so the new alpha is 96 + 63 = 159 and the channel 18960 / 159 = 119. With alpha
    // 0 the old channel, here 9, must not show at all.
    const Case cases[] = {
        {255, 0, 9, 200, 200, 255},      // cover 16 over transparent
        {127, 0, 9, 200, 200, 127},      // cover 8 over transparent
        {15, 0, 9, 200, 200, 15},        // cover 1 over transparent
        {127, 255, 100, 255, 177, 255},  // cover 8 over opaque 100
        {63, 128, 40, 240, (40 * 96 + 240 * 63) / 159, 159},
    };
    for (const Case& c : cases) {
        const StraightAlphaOver over(c.weight, c.alpha);
        EXPECT_EQ(over.Channel(c.old_channel, c.new_channel), c.channel)
            << c.weight << "/" << c.alpha;
        EXPECT_EQ(over.sum, c.out_alpha);
    }
}

TEST(GlyphPlainAlphaTest, CoveredPixelsTakeTheColourAndOpaqueAlpha) {
    GlyphRaster raster;
    PaintRaster(raster, 1, 4, 4, {"#.", ".#"});
    GlyphCanvas canvas(kSurfaceFormat888, 8, 4);
    canvas.Fill(0x445566, 33);
    // The cell starts at (1, 1), so the raster's two diagonal samples land on (1, 1) and (2, 2);
    // (2, 1) lies between them and must keep its colour and its alpha of 33.
    Draw(Style::kPlain, canvas, {1, 1, 4, 4, 10, 20, 30}, raster);
    // 888 stores blue first: bytes 30, 20, 10.
    EXPECT_EQ(canvas.Get(1, 1), 0x0A141Eu);
    EXPECT_EQ(canvas.Alpha(1, 1), 255);
    EXPECT_EQ(canvas.Get(2, 2), 0x0A141Eu);
    EXPECT_EQ(canvas.Get(2, 1), 0x445566u);
    EXPECT_EQ(canvas.Alpha(2, 1), 33);
}

TEST(GlyphSmoothAlphaTest, CoverSetsTheWeightOverTransparentPixels) {
    GlyphRaster raster;
    // Pixel 0: cover 16, pixel 2: cover 8, pixel 4: cover 1.
    PaintRaster(raster, 2, 6, 2, {"###..#...#", "###..#....", "###..#...."}, -1, -1);
    for (SurfaceFormat format : kAllFormats) {
        GlyphCanvas canvas(format, 12, 2);
        Draw(Style::kSmooth, canvas, {0, 0, 6, 2, 255, 255, 255}, raster);
        // Over a transparent surface the colour is full white whatever the cover is; only alpha
        // carries it, as cover x 255 / 16: 255, 127 and 15.
        const uint32_t white =
            FieldPixel(format, FieldMax(format, 0), FieldMax(format, 1), FieldMax(format, 2));
        EXPECT_EQ(canvas.Get(0, 0), white);
        EXPECT_EQ(canvas.Alpha(0, 0), 255);
        EXPECT_EQ(canvas.Get(2, 0), white);
        EXPECT_EQ(canvas.Alpha(2, 0), 127);
        EXPECT_EQ(canvas.Get(4, 0), white);
        EXPECT_EQ(canvas.Alpha(4, 0), 15);
        EXPECT_EQ(canvas.Alpha(3, 1), 0);
    }
}

TEST(GlyphSmoothAlphaTest, SixteenBitFieldsAreReadWithoutWidening) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 2, 2, {"#", "#", "#"}, 0, -1);  // cover 8
    GlyphCanvas canvas(kSurfaceFormat555, 4, 2);
    // Red 31 tells the two readings apart: widened to 255 it would end as 128 and be stored as 16,
    // not 15.
    canvas.Fill(FieldPixel(kSurfaceFormat555, 31, 16, 1), 255);
    Draw(Style::kSmooth, canvas, {0, 0, 2, 2, 0, 0, 0}, raster);
    // Red 31 reads as 248: (248 x 128) / 255 = 124, stored as 15; green 128 -> 64 -> 8;
    // blue 8 -> 4 -> 0.
    EXPECT_EQ(canvas.Get(0, 0), FieldPixel(kSurfaceFormat555, 15, 8, 0));
    EXPECT_EQ(canvas.Alpha(0, 0), 255);
}

TEST(GlyphSmoothAlphaTest, The24BitPictureVariantWeighsInEighths) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 2, 2, {"#"});  // lone sample: cover8 = 1
    GlyphCanvas canvas(kSurfaceFormat888, 4, 2);
    // Called directly because the second template argument selects eighths. One eighth of cover
    // gives the weight 255 / 8 = 31, which becomes the alpha, while the colour arrives unweakened
    // as 200, or 0xC8.
    CompositeSmoothAlpha<Format888, 8>(canvas.Target(), {0, 0, 2, 2, 200, 0, 0}, raster);
    EXPECT_EQ(canvas.Get(0, 0), 0xC80000u);
    EXPECT_EQ(canvas.Alpha(0, 0), 255 / 8);
}

TEST(GlyphOutlineAlphaTest, MarkedPixelsAreReplacedAndOpaque) {
    GlyphRaster raster;
    // Solid over pixels 0..1 of rows 0..1.
    PaintRaster(raster, 2, 8, 4, {"####", "####", "####", "####"});
    GlyphCanvas canvas(kSurfaceFormat888, 8, 4);
    canvas.Fill(0xFFFFFF, 7);
    Draw(Style::kOutline, canvas, {0, 0, 8, 4, 255, 0, 0}, raster);
    // The white background does not shine through: outline pixels are overwritten, and their old
    // alpha of 7 becomes 255.
    EXPECT_EQ(canvas.Get(1, 1), 0xFF0000u);
    EXPECT_EQ(canvas.Alpha(1, 1), 255);
    // Pixel 2: grey, black over grey, black (outside samples are black here).
    EXPECT_EQ(canvas.Get(2, 1), 0x404040u);
    EXPECT_EQ(canvas.Alpha(2, 1), 255);
    // Pixel 3's first sample is outside: it stays, alpha too.
    EXPECT_EQ(canvas.Get(3, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.Alpha(3, 1), 7);
}

TEST(GlyphOutlineAlphaTest, OnlyThePixelsFirstSampleDecides) {
    GlyphRaster raster;
    // A glyph sample three samples right of pixel 0's first one: sample 1 is black, sample 0
    // outside.
    PaintRaster(raster, 2, 4, 2, {"...#"});
    // The outline reaches two samples from the glyph, so it enters pixel 0 at sample 1 only. The
    // pixel is skipped all the same, because the choice rests on sample 0.
    GlyphCanvas canvas(kSurfaceFormat888, 8, 2);
    canvas.Fill(0x123456, 9);
    Draw(Style::kOutline, canvas, {0, 0, 4, 2, 255, 255, 255}, raster);
    EXPECT_EQ(canvas.Get(0, 0), 0x123456u);
    EXPECT_EQ(canvas.Alpha(0, 0), 9);
}

TEST(GlyphOutlineSmoothAlphaTest, EdgesGetIntermediateAlphaAndDarkenedColour) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 8, 4,
                {"########", "########", "########", "########", "########", "########", "########",
                 "########"});
    struct Case {
        SurfaceFormat format;
        uint32_t grey_black_average;
    };
    // The average of two grey and two black samples is given per format, since the ring's grey is
    // not the same: 8888 ends at 0x55 where 888 ends at 0x40.
    const Case cases[] = {{kSurfaceFormat555, FieldPixel(kSurfaceFormat555, 7, 7, 7)},
                          {kSurfaceFormat565, FieldPixel(kSurfaceFormat565, 7, 15, 7)},
                          {kSurfaceFormat888, 0x404040},
                          {kSurfaceFormat8888, 0x555555}};
    for (const Case& c : cases) {
        GlyphCanvas canvas(c.format, 12, 4);
        Draw(Style::kOutlineSmooth, canvas, {0, 0, 8, 4, 255, 255, 255}, raster);
        const uint32_t white = FieldPixel(c.format, FieldMax(c.format, 0), FieldMax(c.format, 1),
                                          FieldMax(c.format, 2));
        EXPECT_EQ(canvas.Get(1, 1), white) << c.format;
        EXPECT_EQ(canvas.Alpha(1, 1), 255);
        // Pixel 4: mask cover 8 over grey and black samples.
        EXPECT_EQ(canvas.Get(4, 1), c.grey_black_average) << c.format;
        EXPECT_EQ(canvas.Alpha(4, 1), 255);
        // Pixel 5: the mask's cover is 2 (weight 63) and its samples are black.
        EXPECT_EQ(canvas.Get(5, 1), 0u);
        // The canvas was transparent, so the pixel's alpha is just the weight: 2 eighths of cover,
        // 2 x 255 / 8 = 63.
        EXPECT_EQ(canvas.Alpha(5, 1), 63);
        EXPECT_EQ(canvas.Alpha(6, 1), 0);
    }
    // Over an opaque white pixel the same edge pixel is a lighter grey.
    GlyphCanvas canvas(kSurfaceFormat888, 12, 4);
    canvas.Fill(0xFFFFFF, 255);
    Draw(Style::kOutlineSmooth, canvas, {0, 0, 8, 4, 255, 255, 255}, raster);
    // Black with weight 63 over opaque white leaves 255 x 192 / 255 = 192, or 0xC0, in each
    // channel. The alpha stays 255, since 63 + 192 is full again.
    EXPECT_EQ(canvas.Get(5, 1), 0xC0C0C0u);
    EXPECT_EQ(canvas.Alpha(5, 1), 255);
}

}  // namespace
}  // namespace graphics
