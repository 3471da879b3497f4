/*
 * Checks the clipping that comes before pixels are copied or lines drawn. MakeBltRect gathers the
 * positions, areas and size of a copy, and ClipBltRect works out the part inside both areas,
 * answering 1 with the out fields set or 0 when nothing is left. Worked examples and extreme
 * values come first, then a comparison with a pixel by pixel search. The last tests take the
 * single clip step and the line clip of CDIB by themselves.
 */
#include "graphics/blt_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "graphics/dib.h"

namespace {

TEST(BltRect, ClipsAPartlyOutsideSourceIntoTheDestination) {
    // A 20 x 20 source read from (-2, 0), 8 x 8, landing at (5, 5) in a 10 x 10 destination.
    BltRect r = graphics::MakeBltRect(5, 5, 10, 10, -2, 0, 20, 20, 8, 8);
    ASSERT_EQ(graphics::ClipBltRect(r), 1);
    EXPECT_EQ(r.outDstX, 7);
    EXPECT_EQ(r.outDstY, 5);
    EXPECT_EQ(r.outSrcX, 0);
    EXPECT_EQ(r.outSrcY, 0);
    EXPECT_EQ(r.outW, 3);
    EXPECT_EQ(r.outH, 5);
}

TEST(BltRect, LeavesNothingForEmptyOrOutsideBlits) {
    // Touching an edge is already outside: a width of 5 at -5 ends at 0, and position 10 is the
    // first beyond the area.
    struct Case {
        int dx, dy, w, h;
    } cases[] = {{0, 0, 0, 5},  {0, 0, 5, 0},  {10, 0, 5, 5}, {0, 10, 5, 5},
                 {-5, 0, 5, 5}, {0, -5, 5, 5}, {0, 0, -1, 5}};
    for (const Case& c : cases) {
        BltRect r = graphics::MakeBltRect(c.dx, c.dy, 10, 10, 0, 0, 10, 10, c.w, c.h);
        EXPECT_EQ(graphics::ClipBltRect(r), 0) << c.dx << "," << c.dy << " " << c.w << "x" << c.h;
    }
}

TEST(BltRect, ExtremePositionsDoNotOverflow) {
    BltRect r =
        graphics::MakeBltRect(INT32_MAX - 1, 0, 10, 10, INT32_MIN + 1, 0, 10, 10, INT32_MAX, 5);
    EXPECT_EQ(graphics::ClipBltRect(r), 0);
    // Source and destination both skip the same 1000000000 columns, so the skip counts once and
    // both start at 0.
    BltRect wide =
        graphics::MakeBltRect(-1000000000, 0, 10, 10, -1000000000, 0, 10, 10, 2000000000, 3);
    ASSERT_EQ(graphics::ClipBltRect(wide), 1);
    EXPECT_EQ(wide.outW, 10);
    EXPECT_EQ(wide.outSrcX, 0);
}

// The clip must equal the intersection of the destination rectangle, the destination area
// and the source rectangle cut to the source area and moved onto the destination.
TEST(BltRect, AgreesWithBruteForceIntersection) {
    // The fixed seed repeats the same sequence, so a failing round can be found again by its
    // number.
    std::mt19937 random(7);
    // The ranges include empty areas, zero and negative lengths, and positions on either side of
    // an area.
    std::uniform_int_distribution<int> pos(-30, 40), len(-3, 45), area(0, 35);
    for (int i = 0; i < 20000; ++i) {
        const int dw = area(random), dh = area(random), sw = area(random), sh = area(random);
        const int dx = pos(random), dy = pos(random), sx = pos(random), sy = pos(random);
        const int w = len(random), h = len(random);
        // Brute force over destination pixels.
        int min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                // The source pixel that would land on (x, y).
                const int u = sx + x - dx, v = sy + y - dy;
                if (x >= dx && x < dx + w && y >= dy && y < dy + h && u >= 0 && u < sw && v >= 0 &&
                    v < sh) {
                    min_x = std::min(min_x, x);
                    min_y = std::min(min_y, y);
                    max_x = std::max(max_x, x);
                    max_y = std::max(max_y, y);
                }
            }
        }
        BltRect r = graphics::MakeBltRect(dx, dy, dw, dh, sx, sy, sw, sh, w, h);
        const int result = graphics::ClipBltRect(r);
        if (min_x == INT32_MAX) {
            ASSERT_EQ(result, 0) << i;
            continue;
        }
        ASSERT_EQ(result, 1) << i;
        // The common part of rectangles is itself a rectangle, so the smallest and largest pixels
        // found describe it fully.
        ASSERT_EQ(r.outDstX, min_x) << i;
        ASSERT_EQ(r.outDstY, min_y) << i;
        ASSERT_EQ(r.outW, max_x - min_x + 1) << i;
        ASSERT_EQ(r.outH, max_y - min_y + 1) << i;
        ASSERT_EQ(r.outSrcX, sx + min_x - dx) << i;
        ASSERT_EQ(r.outSrcY, sy + min_y - dy) << i;
    }
}

TEST(BltRect, SingleClipStepReadsTheFirstTwelveFields) {
    BltRect r;
    r.dstX = -3;
    r.dstY = 4;
    r.dstAreaW = 10;
    r.dstAreaH = 6;
    r.srcAreaW = 5;  // read as the rectangle's width and height
    r.srcAreaH = 5;
    ASSERT_EQ(CDIB::ClipRect(r), 1);
    EXPECT_EQ(r.outDstX, 0);  // startX
    EXPECT_EQ(r.outDstY, 4);  // startY
    EXPECT_EQ(r.outSrcX, 3);  // skipX
    EXPECT_EQ(r.outSrcY, 0);  // skipY
    // Three of the 5 columns are skipped, leaving 2, and of the 5 rows from 4 on only 2 fit in a
    // height of 6.
    EXPECT_EQ(r.outW, 2);
    EXPECT_EQ(r.outH, 2);
}

TEST(ClipLine, MovesEndsOntoTheRectangle) {
    // The limits 0 and 9 are inclusive, so an end at 10 moves to 9. The result is 0 for a line
    // left as it was, 1 when an end moved and -1 when nothing of it is inside.
    struct Case {
        int x1, y1, x2, y2;
        int result;
        int ex1, ey1, ex2, ey2;
    } cases[] = {
        {-10, 5, 10, 5, 1, 0, 5, 9, 5},       {-5, -5, -1, 20, -1, -5, -5, -1, 20},
        {2, 2, 7, 7, 0, 2, 2, 7, 7},          {5, -10, 5, 20, 1, 5, 0, 5, 9},
        {-10, 0, 0, -10, -1, -10, 0, 0, -10},  // crosses no edge inside the rectangle
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(CDIB::ClipLine(x1, y1, x2, y2, 0, 0, 9, 9), c.result) << c.x1 << "," << c.y1;
        // The ends are compared only when some of the line is left.
        if (c.result >= 0) {
            EXPECT_EQ(x1, c.ex1);
            EXPECT_EQ(y1, c.ey1);
            EXPECT_EQ(x2, c.ex2);
            EXPECT_EQ(y2, c.ey2);
        }
    }
}

}  // namespace
