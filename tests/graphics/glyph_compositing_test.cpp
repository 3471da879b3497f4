/*
 * Checks glyph compositing on surfaces without alpha, in four pixel formats. Tests paint glyph
 * samples into a raster, draw them with a chosen style onto a canvas and read single pixels back.
 * Smooth text is mixed with the old pixel in sixteenths or eighths of cover, and outlined text
 * puts a dark ring around the glyph. The last two tests also run the alpha variants: an empty
 * raster must leave the canvas as it was, and a cell hanging over an edge must draw the same
 * pixels as one that fits.
 */
#include "graphics/glyph_compositing.h"

#include <gtest/gtest.h>

#include "glyph_test_canvas.h"

namespace graphics {
namespace {

using testing::FieldMax;
using testing::FieldPixel;
using testing::GlyphCanvas;
using testing::kAllFormats;
using testing::PaintRaster;

// Spells out the order of the cell's fields: position, pitch and height in pixels, then the
// colour.
GlyphCell Cell(int x, int y, int pitch, int height, uint8_t r, uint8_t g, uint8_t b) {
    return {x, y, pitch, height, r, g, b};
}

using testing::DrawStyle;
using testing::kAllStyles;
using testing::ScaleOf;
using testing::Style;

// Fixes the alpha argument to false; the tests that cover both variants call DrawStyle themselves.
void Draw(Style style, GlyphCanvas& canvas, const GlyphCell& cell, const GlyphRaster& raster) {
    DrawStyle(style, false, canvas, cell, raster);
}

// Pixel 0 of row 0 sits in a solid area (16-level cover 16), pixel 2 on a vertical stroke of
// three samples (8), pixel 4 on a lone sample (4), pixel 6 beside a diagonal neighbour (1).
void PaintCoverSamples(GlyphRaster& raster) {
    // The offsets of -1 put the first row and column of the picture just outside the raster's
    // origin, where they act as neighbours only. Column 5 thus lands on sample 4, the first of
    // pixel 2, and column 14 on sample 13 in the row above, diagonal to sample 12 of pixel 6.
    PaintRaster(raster, 2, 8, 4,
                {"###..#........#.",  //
                 "###..#...#......",  //
                 "###..#.........."},
                -1, -1);
}

// White text on black.
TEST(GlyphSmoothTest, CoverWeightsTheColourInSixteenths) {
    GlyphRaster raster;
    PaintCoverSamples(raster);
    // Entry i belongs to pixel 2 x i of the first row, the pixels that the painted samples were
    // placed for.
    const int covers[] = {16, 8, 4, 1};
    for (SurfaceFormat format : kAllFormats) {
        GlyphCanvas canvas(format, 16, 4);
        Draw(Style::kSmooth, canvas, Cell(0, 0, 8, 4, 255, 255, 255), raster);
        for (int i = 0; i < 4; ++i) {
            const int c = covers[i];
            // The expected value weighs each field in the format's own range and cuts the
            // fraction: a five-bit maximum of 31 at cover 8 gives 15.
            EXPECT_EQ(canvas.Get(2 * i, 0),
                      FieldPixel(format, FieldMax(format, 0) * c / 16, FieldMax(format, 1) * c / 16,
                                 FieldMax(format, 2) * c / 16))
                << format << " cover " << c;
        }
        EXPECT_EQ(canvas.Get(3, 1), 0u) << "a pixel without cover stays";
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

TEST(GlyphSmoothTest, The565CoversGiveTheirFields) {
    GlyphRaster raster;
    PaintCoverSamples(raster);
    GlyphCanvas canvas(kSurfaceFormat565, 16, 4);
    Draw(Style::kSmooth, canvas, Cell(0, 0, 8, 4, 255, 255, 255), raster);
    // These fields are written out instead of computed. Green has six bits, so at cover 4 it is 63
    // x 4 / 16 = 15 while red and blue are 31 x 4 / 16 = 7.
    EXPECT_EQ(canvas.Get(0, 0), FieldPixel(kSurfaceFormat565, 31, 63, 31));
    EXPECT_EQ(canvas.Get(2, 0), FieldPixel(kSurfaceFormat565, 15, 31, 15));
    EXPECT_EQ(canvas.Get(4, 0), FieldPixel(kSurfaceFormat565, 7, 15, 7));
    EXPECT_EQ(canvas.Get(6, 0), FieldPixel(kSurfaceFormat565, 1, 3, 1));
}

TEST(GlyphSmoothTest, BlendsOverTheOldFieldsAndClearsThe8888TopByte) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 2, 2, {"#"});  // lone sample on pixel 0: cover 4
    GlyphCanvas canvas(kSurfaceFormat8888, 4, 2);
    canvas.Fill(0xFF204060, 255);
    Draw(Style::kSmooth, canvas, Cell(0, 0, 2, 2, 0xA0, 0x80, 0x00), raster);
    // (old x 12 + colour x 4) / 16 per channel.
    EXPECT_EQ(canvas.Get(0, 0), 0x00405048u);
    EXPECT_EQ(canvas.Get(1, 0), 0xFF204060u);
}

// The format-0 member on a 24-bit picture: 8-level filter, eighths, bytes blue first.
TEST(GlyphSmoothTest, The24BitPictureVariantUsesEighths) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 4, 2, {"###", "###", "###"}, -1, -1);  // centre cover8 = 8
    GlyphCanvas canvas(kSurfaceFormat888, 8, 2);
    canvas.Fill(0x102030, 0);
    CompositeSmooth<Format888, 8>(canvas.Target(), Cell(0, 0, 4, 2, 0xFF, 0x80, 0x00), raster);
    // Full cover in eighths replaces the old pixel completely, so nothing of 0x102030 remains.
    EXPECT_EQ(canvas.Get(0, 0), 0xFF8000u);
    // Pixel 1 sees the block's right column only as left, up-left... : cover8 = left + down-left
    // + up-left(not counted) = 2 -> (old x 6 + colour x 2) / 8.
    EXPECT_EQ(canvas.Get(1, 0), ((0x10 * 6 + 0xFF * 2) / 8) << 16 |
                                    ((0x20 * 6 + 0x80 * 2) / 8) << 8 | (0x30 * 6 / 8));
}

TEST(GlyphOutlineTest, ALoneDotGetsTheColourLessOneAndABlackRing) {
    struct Case {
        uint8_t r, g, b;
        uint32_t dot_888;
    };
    // A sample without neighbours is drawn with each channel lowered by one. The subtraction wraps
    // within the channel, so black turns white: 0 becomes 255, while 10, 20, 30 become 9, 19, 29.
    const Case cases[] = {{0, 0, 0, 0xFFFFFF}, {10, 20, 30, 0x09131D}, {255, 1, 128, 0xFE007F}};
    for (const Case& c : cases) {
        GlyphRaster raster;
        // The sample is painted at (1, 1) in a cell placed at (2, 2), so the dot falls on canvas
        // pixel (3, 3) and the ring fits on the canvas on all sides.
        PaintRaster(raster, 1, 4, 4, {"#"}, 1, 1);
        GlyphCanvas canvas(kSurfaceFormat888, 8, 8);
        canvas.Fill(0x123456, 0);
        Draw(Style::kOutline, canvas, Cell(2, 2, 4, 4, c.r, c.g, c.b), raster);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int dx = x - 3;
                const int dy = y - 3;
                const uint32_t want = dx == 0 && dy == 0                             ? c.dot_888
                                      : (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) ? 0u
                                                                                     : 0x123456u;
                EXPECT_EQ(canvas.Get(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(GlyphOutlineTest, GlyphPixelsWithNeighboursTakeTheColourInEveryFormat) {
    for (SurfaceFormat format : kAllFormats) {
        GlyphRaster raster;
        // Two touching samples are enough to get the full colour; the lowering by one seen for a
        // lone dot must not happen here.
        PaintRaster(raster, 1, 4, 4, {"##"});
        GlyphCanvas canvas(format, 8, 4);
        canvas.Fill(FieldPixel(format, 1, 1, 1), 0);
        Draw(Style::kOutline, canvas, Cell(1, 1, 4, 4, 255, 255, 255), raster);
        const uint32_t white =
            FieldPixel(format, FieldMax(format, 0), FieldMax(format, 1), FieldMax(format, 2));
        EXPECT_EQ(canvas.Get(1, 1), white);
        EXPECT_EQ(canvas.Get(2, 1), white);
        EXPECT_EQ(canvas.Get(0, 0), 0u);
        EXPECT_EQ(canvas.Get(3, 2), 0u);
        // One pixel beyond the ring: the dots are at x 1 and 2, the ring ends at 3, and pixel 4
        // keeps the fill.
        EXPECT_EQ(canvas.Get(4, 1), FieldPixel(format, 1, 1, 1));
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

TEST(GlyphOutlineSmoothTest, InsideIsTheColourAndFarPixelsKeepTheirValue) {
    GlyphRaster raster;
    // A solid block over pixels 0..3 of rows 0..3.
    PaintRaster(raster, 2, 8, 6,
                {"########", "########", "########", "########", "########", "########", "########",
                 "########"});
    GlyphCanvas canvas(kSurfaceFormat888, 16, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Each pixel gets its own value, at most 15 x 16 + 5 = 245, so one mixed with a
            // neighbour or written to the wrong place would be noticed.
            canvas.Set(x, y, static_cast<uint32_t>(x * 16 + y));
        }
    }
    Draw(Style::kOutlineSmooth, canvas, Cell(0, 0, 8, 6, 255, 0, 0), raster);
    EXPECT_EQ(canvas.Get(1, 1), 0xFF0000u);
    // Pixel 4: grey, black, grey, black samples.
    EXPECT_EQ(canvas.Get(4, 1), 0x404040u);
    // Pixel 5 and beyond: four copies of themselves.
    for (int x = 5; x < 16; ++x) {
        EXPECT_EQ(canvas.Get(x, 1), static_cast<uint32_t>(x * 16 + 1));
    }
}

TEST(GlyphOutlineSmoothTest, RingGreyDependsOnTheFormat) {
    // The entries follow the order of kAllFormats and are picked by a counter that advances once
    // per format, so both lists must be kept in the same order.
    const uint32_t grey_average[] = {FieldPixel(kSurfaceFormat555, 7, 7, 7),
                                     FieldPixel(kSurfaceFormat565, 7, 15, 7), 0x404040, 0x555555};
    int i = 0;
    for (SurfaceFormat format : kAllFormats) {
        GlyphRaster raster;
        PaintRaster(raster, 2, 8, 2, {"########", "########", "########", "########"});
        GlyphCanvas canvas(format, 16, 2);
        Draw(Style::kOutlineSmooth, canvas, Cell(0, 0, 8, 2, 255, 255, 255), raster);
        EXPECT_EQ(canvas.Get(3, 0), FieldPixel(format, FieldMax(format, 0), FieldMax(format, 1),
                                               FieldMax(format, 2)));
        // The solid block ends at sample 7. Pixel 4 therefore holds the ring's samples, half grey
        // and half black, and its value is the average.
        EXPECT_EQ(canvas.Get(4, 0), grey_average[i++]) << format;
    }
}

TEST(GlyphOutlineSmoothTest, RegionPixelsLoseWhatLiesOutsideTheFields) {
    GlyphRaster raster;
    PaintRaster(raster, 2, 4, 2, {"#"});
    for (SurfaceFormat format : {kSurfaceFormat555, kSurfaceFormat8888}) {
        GlyphCanvas canvas(format, 12, 3);
        // Bits that belong to no colour field: the top bit of a 555 pixel and the top byte of an
        // 8888 one.
        const uint32_t high = format == kSurfaceFormat555 ? 0x8000u : 0xFF000000u;
        canvas.Fill(high | 0x0123, 0);
        Draw(Style::kOutlineSmooth, canvas, Cell(0, 0, 4, 2, 9, 9, 9), raster);
        // Pixels of the region are taken apart into fields and put together again even when no
        // glyph touches them, so the extra bits vanish. The region is wider than the cell's pitch
        // of 4: pixel 7 is still inside it and pixel 8 is not.
        EXPECT_EQ(canvas.Get(7, 1), 0x0123u) << "far pixel of the region";
        EXPECT_EQ(canvas.Get(8, 1), high | 0x0123u) << "right of the region";
        EXPECT_EQ(canvas.Get(7, 2), high | 0x0123u) << "below the region";
    }
}

TEST(GlyphCompositingTest, AnEmptyRasterChangesNothing) {
    for (bool alpha : {false, true}) {
        for (Style style : kAllStyles) {
            for (SurfaceFormat format : kAllFormats) {
                GlyphRaster raster;
                // The scale has to be asked for: the outline tests paint one sample per pixel
                // without alpha, but two by two with it.
                PaintRaster(raster, ScaleOf(style, alpha), 10, 10, {});
                GlyphCanvas canvas(format, 30, 20);
                // The value leaves the top bit of 555 and the top byte of 8888 clear, because the
                // smooth outline drops such bits from pixels it only passes over.
                canvas.Fill(0x1234, 77);
                DrawStyle(style, alpha, canvas, {3, 3, 10, 10, 200, 100, 50}, raster);
                for (int y = 0; y < 20; ++y) {
                    for (int x = 0; x < 30; ++x) {
                        ASSERT_EQ(canvas.Get(x, y), 0x1234u);
                        ASSERT_EQ(canvas.Alpha(x, y), 77);
                    }
                }
            }
        }
    }
}

// A cell across any edge draws exactly the part of it that lies on the surface, pixels and
// alpha alike, and writes nothing outside.
TEST(GlyphCompositingTest, CellsAreCutToTheSurfaceOnEverySide) {
    const std::initializer_list<const char*> picture = {
        "..####..####..", ".############.", "##############", "####..##..####",
        "##############", ".############.", "..####..####..", "##....##....##"};
    for (bool alpha : {false, true}) {
        for (Style style : kAllStyles) {
            for (SurfaceFormat format : kAllFormats) {
                GlyphRaster raster;
                PaintRaster(raster, ScaleOf(style, alpha), 8, 8, picture, 1, 1);
                // The reference canvas is large enough to hold the cell with room on each side.
                // Both canvases get the same fill and alpha, so blended results can be compared
                // directly.
                GlyphCanvas whole(format, 40, 40);
                whole.Fill(0x0421, 90);
                DrawStyle(style, alpha, whole, {12, 12, 8, 8, 250, 130, 60}, raster);
                // The positions cross the left, top, right and bottom edge in turn; the last two
                // lie far off the surface and must draw nothing.
                for (const auto& [x, y] :
                     {std::pair{-9, 2}, {2, -7}, {5, 2}, {2, 5}, {-30, -30}, {-30, 30}}) {
                    GlyphCanvas small(format, 10, 10);
                    small.Fill(0x0421, 90);
                    DrawStyle(style, alpha, small, {x, y, 8, 8, 250, 130, 60}, raster);
                    ASSERT_TRUE(small.GuardsIntact());
                    for (int py = 0; py < 10; ++py) {
                        for (int px = 0; px < 10; ++px) {
                            // Moves a pixel from the small canvas to the same spot relative to the
                            // cell at (12, 12): with the cell at x 5, pixel 5 is compared with
                            // pixel 12.
                            const int wx = px - x + 12;
                            const int wy = py - y + 12;
                            // For the far cells the matching spot falls outside the reference, for
                            // example 0 + 30 + 12 = 42, and the untouched fill is expected there
                            // instead.
                            const bool on_whole = wx >= 0 && wx < 40 && wy >= 0 && wy < 40;
                            ASSERT_EQ(small.Get(px, py), on_whole ? whole.Get(wx, wy) : 0x0421u)
                                << "style " << static_cast<int>(style) << " alpha " << alpha
                                << " format " << format << " cell " << x << "," << y << " pixel "
                                << px << "," << py;
                            // Alpha is compared in both modes; without the alpha variant it has to
                            // stay at 90.
                            ASSERT_EQ(small.Alpha(px, py), on_whole ? whole.Alpha(wx, wy) : 90);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace graphics
