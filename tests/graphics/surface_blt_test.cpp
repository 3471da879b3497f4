/*
 * Checks how surfaces are copied and blended onto each other: small pictures are painted, blitted
 * and read back pixel by pixel. Blt takes its mode as the last argument, 0 for a plain copy, 1 to
 * leave out pure green and 2 to mix through the source's alpha plane, and it marks the target
 * dirty. InnerAlphaBlt and BitBltAlpha are also called directly, the latter with an opacity for
 * the whole picture. Where the MMX and plain paths round differently, the expected values are
 * given for each. A result of 0 means accepted; other codes tell why nothing was drawn.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/direct_draw_surface.h"
#include "surface_fixture.h"

namespace {

using graphics_test::kAllFormats;
using graphics_test::PixelAt;
using graphics_test::SetPixel;

using SurfaceBlt = graphics_test::BlendTest;

CDirectDrawSurface* Make(CDirectDrawSurface& s, int w, int h, SurfaceFormat format) {
    EXPECT_EQ(s.Create(w, h, kSurfaceSystemMemory, format), 0);
    return &s;
}

TEST_F(SurfaceBlt, ColourKeySkipsPureGreenOnly) {
    // The 8888 key looks at the three colour bytes alone, so green is skipped with a top byte of
    // FF or of 00. The other formats have one key value, written twice. One step of blue is enough
    // for a pixel to be copied.
    const struct {
        SurfaceFormat format;
        uint32_t skipped[2];
        uint32_t copied;
    } cases[] = {
        {kSurfaceFormat555, {0x03E0, 0x03E0}, 0x03E1},
        {kSurfaceFormat565, {0x07E0, 0x07E0}, 0x07E1},
        {kSurfaceFormat888, {0x00FF00, 0x00FF00}, 0x00FF01},
        {kSurfaceFormat8888, {0xFF00FF00, 0x0000FF00}, 0x0100FF01},
    };
    for (const auto& c : cases) {
        CDirectDrawSurface dst, src;
        Make(dst, 3, 1, c.format);
        Make(src, 3, 1, c.format);
        SetPixel(src, 0, 0, c.skipped[0]);
        SetPixel(src, 1, 0, c.skipped[1]);
        SetPixel(src, 2, 0, c.copied);
        dst.Clear(1, 1, 1);
        // Read back instead of written out, since each format stores grey 1 in its own way.
        const uint32_t background = PixelAt(dst, 0, 0);
        ASSERT_EQ(dst.Blt(0, 0, 3, 1, &src, 0, 0, 1), 0);
        EXPECT_EQ(PixelAt(dst, 0, 0), background) << c.format;
        EXPECT_EQ(PixelAt(dst, 1, 0), background) << c.format;
        EXPECT_EQ(PixelAt(dst, 2, 0), c.copied) << c.format;
        // A plain copy takes every pixel, an 8888 top byte included.
        ASSERT_EQ(dst.Blt(0, 0, 3, 1, &src, 0, 0, 0), 0);
        EXPECT_EQ(PixelAt(dst, 0, 0), c.skipped[0]) << c.format;
    }
}

TEST_F(SurfaceBlt, NegativeSourcePositionShiftsTheDestination) {
    for (SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface dst, src;
        Make(dst, 20, 4, format);
        Make(src, 20, 4, format);
        SetPixel(src, 0, 0, 0x1234);
        // A source start of -5 gives up the first five columns: the destination moves to 2 + 5 = 7
        // and 10 - 5 = 5 columns remain, so the dirty rectangle runs from 7 to 12.
        ASSERT_EQ(dst.Blt(2, 0, 10, 1, &src, -5, 0, 0), 0);
        EXPECT_EQ(PixelAt(dst, 7, 0), 0x1234u) << format;
        SurfaceRect r;
        dst.GetDirtyRect(&r);
        EXPECT_EQ(r.left, 7);
        EXPECT_EQ(r.right, 12);
    }
}

TEST_F(SurfaceBlt, RefusesWhatCannotBeDrawn) {
    CDirectDrawSurface a, b, other_format, empty;
    Make(a, 8, 8, kSurfaceFormat8888);
    Make(b, 8, 8, kSurfaceFormat8888);
    Make(other_format, 8, 8, kSurfaceFormat565);
    // A format but no pixels: Blt answers 3, as for a null source.
    empty.SetPixelFormat(kSurfaceFormat8888);
    EXPECT_EQ(a.Blt(0, 0, 8, 8, &empty, 0, 0, 0), 3);
    EXPECT_EQ(a.Blt(0, 0, 8, 8, nullptr, 0, 0, 0), 3);
    EXPECT_EQ(a.Blt(8, 0, 8, 8, &b, 0, 0, 0), 1);
    EXPECT_EQ(a.IsDirty(), 0);
    // Rows of another pixel size would be read past their end.
    EXPECT_EQ(a.Blt(0, 0, 8, 8, &other_format, 0, 0, 0), 1);
    EXPECT_EQ(a.BitBltAlpha(0, 0, 8, 8, &other_format, 0, 0, 255), 1);
}

TEST_F(SurfaceBlt, OverlappingCopiesWithinOneSurfaceReadTheOldPixels) {
    std::mt19937 random(3);
    // Shifts right, left, down and up, and along both axes at once, since the order in which
    // overlapping pixels must be copied depends on the direction. {0, 0, 2, 3} and {0, 1, 7, 0}
    // also run past the source's edge: 3 + 6 = 9 rows of 8, and 7 + 10 = 17 columns of 16.
    const struct {
        int dx, dy, sx, sy;
    } moves[] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1},
                 {3, 2, 0, 0}, {0, 0, 2, 3}, {5, 0, 0, 1}, {0, 1, 7, 0}};
    for (SurfaceFormat format : kAllFormats) {
        for (int mode : {0, 1}) {
            for (const auto& m : moves) {
                CDirectDrawSurface s, before;
                Make(s, 16, 8, format);
                Make(before, 16, 8, format);
                graphics_test::FillRandom(s, random);
                for (int x = 0; x < 16; x += 3) {  // some colour-key pixels
                    s.FillRect(x, x % 8, 1, 1, 0, 255, 0);
                }
                before.Blt(0, 0, 16, 8, &s, 0, 0, 0);
                CDirectDrawSurface expected;
                Make(expected, 16, 8, format);
                expected.Blt(0, 0, 16, 8, &s, 0, 0, 0);
                // The same blit from a separate copy shows what an overlap must give: pixels as
                // they were before the call.
                expected.Blt(m.dx, m.dy, 10, 6, &before, m.sx, m.sy, mode);
                ASSERT_EQ(s.Blt(m.dx, m.dy, 10, 6, &s, m.sx, m.sy, mode), 0);
                ASSERT_EQ(std::memcmp(s.Lock(), expected.Lock(), s.GetPitch() * 8), 0)
                    << format << " mode " << mode << " to " << m.dx << "," << m.dy;
            }
        }
    }
}

TEST_F(SurfaceBlt, AlphaBlitOntoItselfDrawsNothingButMarksDirty) {
    CDirectDrawSurface s;
    Make(s, 8, 8, kSurfaceFormat8888);
    s.GetAlphaMap().Fill(255);
    SetPixel(s, 0, 0, 0x123456);
    // Blt returns 0 and marks the surface although nothing is mixed; the two direct calls below
    // report the case as 4. With alpha 255 a real blit would have put 0x123456 at (1, 1).
    EXPECT_EQ(s.Blt(1, 1, 4, 4, &s, 0, 0, 2), 0);
    EXPECT_EQ(PixelAt(s, 1, 1), 0u);
    EXPECT_EQ(s.IsDirty(), 1);
    EXPECT_EQ(s.InnerAlphaBlt(1, 1, 4, 4, &s, 0, 0), 4);
    EXPECT_EQ(s.BitBltAlpha(1, 1, 4, 4, &s, 0, 0, 255), 4);
}

TEST_F(SurfaceBlt, Mix16OnBothPaths) {
    for (bool mmx : {false, true}) {
        graphics::ScopedMmxFlag flag(mmx);
        for (SurfaceFormat format : {kSurfaceFormat555, kSurfaceFormat565}) {
            // Each result is (31 * (alpha + 1)) >> 8: alpha 128 gives 3999 >> 8 = 15, 254 gives
            // 7905 >> 8 = 30 and 255 the full 31.
            const struct {
                uint8_t alpha;
                uint8_t red;  // 5-bit result
            } cases[] = {{128, 15}, {255, 31}, {0, 0}, {1, 0}, {254, 30}};
            for (const auto& c : cases) {
                CDirectDrawSurface dst, src;
                Make(dst, 5, 1, format);  // four pixels as a group, the fifth on its own
                Make(src, 5, 1, format);
                src.Clear(255, 0, 0);
                src.GetAlphaMap().Fill(c.alpha);
                ASSERT_EQ(dst.Blt(0, 0, 5, 1, &src, 0, 0, 2), 0);
                const int shift = format == kSurfaceFormat555 ? 10 : 11;
                for (int x = 0; x < 5; ++x) {
                    EXPECT_EQ(PixelAt(dst, x, 0) >> shift, c.red)
                        << format << " mmx " << mmx << " alpha " << int(c.alpha) << " x" << x;
                }
            }
        }
    }
}

TEST_F(SurfaceBlt, ByteFormatsDifferBetweenPlainAndMmx) {
    for (SurfaceFormat format : {kSurfaceFormat888, kSurfaceFormat8888}) {
        const struct {
            bool mmx;
            uint8_t expected;
        } cases[] = {{false, 128}, {true, 127}};
        for (const auto& c : cases) {
            graphics::ScopedMmxFlag flag(c.mmx);
            CDirectDrawSurface dst, src;
            // Nine pixels are 27 bytes in 888 and 36 in 8888; the last whole 8-byte block ends at
            // byte 24 or 32, which is after the eighth pixel in both.
            Make(dst, 9, 1, format);
            Make(src, 9, 1, format);
            src.Clear(255, 255, 255);
            src.GetAlphaMap().Fill(128);
            ASSERT_EQ(dst.Blt(0, 0, 9, 1, &src, 0, 0, 2), 0);
            // The ninth pixel lies after the last whole 8-byte block: table blend on both.
            for (int x = 0; x < 9; ++x) {
                EXPECT_EQ(PixelAt(dst, x, 0) & 0xFF, x < 8 ? c.expected : 128)
                    << format << " x" << x;
            }
        }
    }
}

// 888 rows: 8-byte blocks cross pixel borders. With weights 255, 255, 255, 0, ... the first
// block (bytes 0-7) is all 255 and copied; the second holds pixel 3's zero weights, so pixel
// 2's last byte (byte 8) takes the MMX blend, one below the source.
TEST_F(SurfaceBlt, MmxBlocksCountFromTheRectanglesFirstByte) {
    graphics::ScopedMmxFlag flag(true);
    // Moves the row's start by 0, 3 and 6 bytes. The same bytes come out each time only if blocks
    // are counted from the rectangle and not from the surface's row.
    for (int dx : {0, 1, 2}) {
        CDirectDrawSurface dst, src;
        Make(dst, 12, 1, kSurfaceFormat888);
        Make(src, 12, 1, kSurfaceFormat888);
        src.Clear(255, 255, 255);
        CAlphaMap& alpha = src.GetAlphaMap();
        alpha.Fill(0);
        alpha.FillRect(0, 0, 3, 1, 255);
        ASSERT_EQ(dst.Blt(dx, 0, 8, 1, &src, 0, 0, 2), 0);
        const uint8_t* row = dst.Lock() + dx * 3;
        // Byte 8 is (255 * 255) >> 8 = 254: a white pixel weighted 255, in a block whose weights
        // are not all 255.
        const uint8_t expected[9] = {255, 255, 255, 255, 255, 255, 255, 255, 254};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(row[i], expected[i]) << "dx " << dx << " byte " << i;
        }
        for (int i = 9; i < 24; ++i) {
            EXPECT_EQ(row[i], 0) << "dx " << dx << " byte " << i;
        }
    }
}

TEST_F(SurfaceBlt, MmxRowEndTakesTheTableBlend) {
    graphics::ScopedMmxFlag flag(true);
    // 3 pixels of 8888: one block of two pixels, then four bytes by the table blend.
    CDirectDrawSurface dst, src;
    Make(dst, 3, 1, kSurfaceFormat8888);
    Make(src, 3, 1, kSurfaceFormat8888);
    src.Clear(255, 255, 255);
    src.GetAlphaMap().Fill(128);
    ASSERT_EQ(dst.Blt(0, 0, 3, 1, &src, 0, 0, 2), 0);
    EXPECT_EQ(PixelAt(dst, 0, 0), 0x007F7F7Fu);
    EXPECT_EQ(PixelAt(dst, 1, 0), 0x007F7F7Fu);
    EXPECT_EQ(PixelAt(dst, 2, 0), 0x00808080u);
}

TEST_F(SurfaceBlt, BitBltAlphaWeights) {
    const struct {
        SurfaceFormat format;
        bool mmx;
        int opacity;
        uint8_t alpha;
        uint32_t channel;  // the blue channel after blending 0 toward full
    } cases[] = {
        {kSurfaceFormat565, false, 128, 255, 15},  // weight (129 * 256) >> 8 = 129
        {kSurfaceFormat565, true, 128, 255, 15},
        {kSurfaceFormat8888, false, 128, 255, 129},
        {kSurfaceFormat8888, true, 128, 255, 128},   // (255 * 129) >> 8
        {kSurfaceFormat8888, false, 255, 100, 101},  // byte weight a + 1 at full opacity
        {kSurfaceFormat8888, false, 0, 255, 0},
        {kSurfaceFormat8888, false, 300, 100, 101},  // clamped to 255
        {kSurfaceFormat8888, false, -40, 255, 0},    // clamped to 0
        {kSurfaceFormat888, false, 255, 255, 255},
    };
    for (const auto& c : cases) {
        graphics::ScopedMmxFlag flag(c.mmx);
        CDirectDrawSurface dst, src;
        Make(dst, 3, 1, c.format);
        Make(src, 3, 1, c.format);
        src.Clear(255, 255, 255);
        src.GetAlphaMap().Fill(c.alpha);
        ASSERT_EQ(dst.BitBltAlpha(0, 0, 3, 1, &src, 0, 0, c.opacity), 0);
        // Blue is the low field: five bits in 565, a whole byte in the other two.
        const uint32_t blue =
            c.format == kSurfaceFormat565 ? PixelAt(dst, 0, 0) & 0x1F : PixelAt(dst, 0, 0) & 0xFF;
        EXPECT_EQ(blue, c.channel) << c.format << " mmx " << c.mmx << " o " << c.opacity;
        // Unlike Blt, BitBltAlpha leaves the dirty rectangle to its caller.
        EXPECT_EQ(dst.IsDirty(), 0);
    }
}

TEST_F(SurfaceBlt, BitBltAlphaClipsAndLeavesDirtyAlone) {
    CDirectDrawSurface dst, src;
    Make(dst, 4, 4, kSurfaceFormat8888);
    Make(src, 4, 4, kSurfaceFormat8888);
    src.Clear(255, 255, 255);
    src.GetAlphaMap().Fill(255);
    EXPECT_EQ(dst.BitBltAlpha(4, 0, 4, 4, &src, 0, 0, 255), 1);
    // Starting at (-2, -2), only the source's lower right 2 x 2 pixels are visible, on target
    // pixels (0, 0) to (1, 1); (2, 1) lies just outside.
    ASSERT_EQ(dst.BitBltAlpha(-2, -2, 4, 4, &src, 0, 0, 255), 0);
    EXPECT_EQ(PixelAt(dst, 1, 1), 0x00FFFFFFu);
    EXPECT_EQ(PixelAt(dst, 2, 1), 0u);
    EXPECT_EQ(dst.IsDirty(), 0);
}

TEST_F(SurfaceBlt, SourceWithoutAFittingAlphaPlaneDrawsNothing) {
    CDirectDrawSurface dst, src;
    Make(dst, 8, 8, kSurfaceFormat8888);
    Make(src, 8, 8, kSurfaceFormat8888);
    src.Clear(255, 255, 255);
    src.GetAlphaMap().Destroy();
    src.GetAlphaMap().Create(4, 4);  // smaller than the picture
    src.GetAlphaMap().Fill(255);
    // The 8 x 8 rectangle needs alpha that the 4 x 4 plane does not have, hence 5. The 4 x 4 one
    // below fits the plane and is drawn, though the plane is still smaller than the picture.
    EXPECT_EQ(dst.InnerAlphaBlt(0, 0, 8, 8, &src, 0, 0), 5);
    EXPECT_EQ(dst.BitBltAlpha(0, 0, 8, 8, &src, 0, 0, 255), 5);
    EXPECT_EQ(PixelAt(dst, 0, 0), 0u);
    EXPECT_EQ(dst.InnerAlphaBlt(0, 0, 4, 4, &src, 0, 0), 0);
    EXPECT_EQ(PixelAt(dst, 0, 0), 0x00FFFFFFu);
    // A rectangle that is not inside both surfaces is refused, not read.
    EXPECT_EQ(dst.InnerAlphaBlt(6, 6, 4, 4, &src, 0, 0), 1);
}

}  // namespace
