/*
 * Checks a plane of one byte per pixel: how it is laid out in memory, how it is filled from other
 * pixel layouts, and how copies, sums and fills are clipped. The tests write pixels through GetRow
 * or Fill, run one operation and read the rows back. Result codes are checked along with the
 * pixels: 0 means done, and each other number stands for one reason to refuse. Where a test looks
 * at a plane after a refusal, its earlier contents must still be there.
 */
#include "graphics/alpha_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

TEST(AlphaMap, CreateLaysOutAlignedZeroRowsWithZeroSpareRows) {
    CAlphaMap plane;
    ASSERT_EQ(plane.Create(3, 2), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plane.GetPixels()) % 8, 0u);
    // Rows follow each other without padding, even at a width of 3.
    EXPECT_EQ(plane.GetRow(1) - plane.GetRow(0), 3);
    // The picture and the two spare rows below it are all zero.
    for (int i = 0; i < 3 * 4; ++i) {
        EXPECT_EQ(plane.GetPixels()[i], 0) << i;
    }
    // A plane that already holds a picture refuses a second Create and keeps its old size.
    EXPECT_EQ(plane.Create(5, 5), 1);
    EXPECT_EQ(plane.GetWidth(), 3);
    // Row 2 exists in memory as the first spare row, but GetRow gives out picture rows only.
    EXPECT_EQ(plane.GetRow(2), nullptr);
    EXPECT_EQ(plane.GetRow(-1), nullptr);
}

TEST(AlphaMap, SpareRowsAreZeroEvenAfterTheBlockWasReused) {
    // Each round frees a block full of 0xAB that the next may get back, so Create has to clear the
    // memory itself.
    for (int round = 0; round < 4; ++round) {
        CAlphaMap plane;
        ASSERT_EQ(plane.Create(16, 16), 0);
        plane.Fill(0xAB);
        // Just past the last picture row: the 32 bytes from here are the two spare rows of 16,
        // which Fill must leave alone.
        const uint8_t* spare = plane.GetRow(15) + 16;
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(spare[i], 0);
        }
    }
}

TEST(AlphaMap, RefusesSizesThatAreNotPositive) {
    CAlphaMap plane;
    EXPECT_EQ(plane.Create(0, 4), 2);
    EXPECT_EQ(plane.Create(4, -1), 2);
    EXPECT_TRUE(plane.IsEmpty());
}

TEST(AlphaMap, CreateFromBottomUpTurnsTheRows) {
    const uint8_t source[] = {1, 2, 3, 4};
    CAlphaMap plane;
    ASSERT_EQ(plane.CreateFromBottomUp(2, 2, source), 0);
    EXPECT_EQ(plane.GetRow(0)[0], 3);
    EXPECT_EQ(plane.GetRow(0)[1], 4);
    EXPECT_EQ(plane.GetRow(1)[0], 1);
    EXPECT_EQ(plane.GetRow(1)[1], 2);
}

TEST(AlphaMap, CreateFromRGBTakesTheBlueBytesAtTheStride) {
    std::vector<uint8_t> pixels(16 * 2);
    // Each byte holds its own offset, so the expected values are the offsets read: pixel 4 of row
    // 1 is 16 + 4 * 3 = 28. A row's 15 colour bytes are followed by one byte of padding.
    std::iota(pixels.begin(), pixels.end(), 0);
    CAlphaMap plane;
    ASSERT_EQ(plane.CreateFromRGB(pixels.data(), 5, 2, 16), 0);
    const uint8_t row0[] = {0, 3, 6, 9, 12}, row1[] = {16, 19, 22, 25, 28};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(plane.GetRow(0)[x], row0[x]);
        EXPECT_EQ(plane.GetRow(1)[x], row1[x]);
    }
}

TEST(AlphaMap, SetBitsNeedsTheExactLength) {
    CAlphaMap plane;
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(plane.SetBits(bytes, 6), 1);
    plane.Create(3, 2);
    // One byte short of 3 x 2 is refused before anything is written.
    EXPECT_EQ(plane.SetBits(bytes, 5), 2);
    EXPECT_EQ(plane.GetRow(0)[0], 0);
    EXPECT_EQ(plane.SetBits(bytes, 6), 0);
    EXPECT_EQ(plane.GetRow(1)[2], 6);
}

TEST(AlphaMap, SaturatingAddInWordsAndRowEnds) {
    // The sums lie around the limit: 200 + 54 stays 254, 200 + 55 reaches 255 exactly, and 200 +
    // 56 is the first to be cut.
    struct Case {
        uint8_t d, s, expected;
    } cases[] = {{100, 200, 255}, {200, 56, 255},  {200, 55, 255}, {200, 54, 254},
                 {0, 0, 0},       {127, 128, 255}, {1, 254, 255}};
    // 7 columns: four bytes go through the word step, three through the byte step.
    for (const Case& c : cases) {
        CAlphaMap dst, src;
        dst.Create(7, 1);
        src.Create(7, 1);
        dst.Fill(c.d);
        src.Fill(c.s);
        ASSERT_EQ(dst.Blt(0, 0, 7, 1, src, 0, 0, 1), 0);
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(dst.GetRow(0)[x], c.expected) << int(c.d) << "+" << int(c.s) << " @" << x;
        }
    }
}

TEST(AlphaMap, SaturatingAddOfEveryPairMatchesMin) {
    CAlphaMap dst, src;
    dst.Create(256, 256);
    src.Create(256, 256);
    for (int y = 0; y < 256; ++y) {
        // Columns count the destination value and rows the source value, so each of the 65536
        // pairs occurs once.
        for (int x = 0; x < 256; ++x) {
            dst.GetRow(y)[x] = static_cast<uint8_t>(x);
            src.GetRow(y)[x] = static_cast<uint8_t>(y);
        }
    }
    ASSERT_EQ(dst.Blt(0, 0, 256, 256, src, 0, 0, 1), 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(dst.GetRow(y)[x], std::min(255, x + y)) << x << "+" << y;
        }
    }
}

TEST(AlphaMap, CopyClipsAtTheLeftEdge) {
    CAlphaMap dst, src;
    dst.Create(10, 10);
    src.Create(10, 10);
    for (int x = 0; x < 10; ++x) {
        src.GetRow(4)[x] = static_cast<uint8_t>(x + 1);
    }
    // Three columns fall off the left, so the source start moves along by three: column 0 gets
    // source column 3, which holds 4, and columns 7 to 9 are not written.
    ASSERT_EQ(dst.Blt(-3, 0, 10, 10, src, 0, 0, 0), 0);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(dst.GetRow(4)[x], x < 7 ? x + 4 : 0) << x;
    }
}

TEST(AlphaMap, BltResultCodes) {
    CAlphaMap empty, plane, other;
    plane.Create(4, 4);
    other.Create(4, 4);
    // An empty destination gives 2, an empty source 3, and a rectangle wholly outside the plane 4.
    EXPECT_EQ(empty.Blt(0, 0, 4, 4, plane, 0, 0, 0), 2);
    EXPECT_EQ(plane.Blt(0, 0, 4, 4, empty, 0, 0, 0), 3);
    EXPECT_EQ(plane.Blt(4, 0, 4, 4, other, 0, 0, 0), 4);
    // Filled with 9 so that a write by the unknown mode 7 would show.
    other.Fill(9);
    EXPECT_EQ(plane.Blt(0, 0, 4, 4, other, 0, 0, 7), 1);
    EXPECT_EQ(plane.GetRow(0)[0], 0);
}

TEST(AlphaMap, OverlappingCopyWithinOnePlaneKeepsTheSource) {
    for (int mode : {0, 1}) {
        CAlphaMap plane;
        plane.Create(6, 6);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                plane.GetRow(y)[x] = static_cast<uint8_t>(y * 10 + x);
            }
        }
        // Down and right by one: every byte must come from the plane as it was before.
        ASSERT_EQ(plane.Blt(1, 1, 5, 5, plane, 0, 0, mode), 0);
        for (int y = 1; y < 6; ++y) {
            for (int x = 1; x < 6; ++x) {
                const int before = (y - 1) * 10 + (x - 1);
                const int expected = mode == 0 ? before : std::min(255, before + y * 10 + x);
                EXPECT_EQ(plane.GetRow(y)[x], expected) << mode << " " << x << "," << y;
            }
        }
    }
}

TEST(AlphaMap, FillRectClipsToThePlane) {
    CAlphaMap plane;
    plane.Create(5, 5);
    // Columns -2 to 1 are cut to 0 and 1, and rows 3 to 12 to 3 and 4.
    EXPECT_EQ(plane.FillRect(-2, 3, 4, 10, 7), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(plane.GetRow(y)[x], (y >= 3 && x < 2) ? 7 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(plane.FillRect(5, 0, 2, 2, 1), 1);
    EXPECT_EQ(plane.FillRect(0, 0, 0, 2, 1), 1);
}

}  // namespace
