// The cross-fade and the mask blend on both paths, their clipping and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "graphics/mask_block_map.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::PixelAt;

class SurfaceBlendTest : public BlendTest {
  protected:
    static void Make(CDirectDrawSurface& s, int w, int h, SurfaceFormat format, uint8_t grey) {
        graphics_test::MakeGrey(s, w, h, format, grey);
    }
    // An 8 x 2 target of one grey over a black a and a white b (all four 8888 bytes white).
    static void MakeBlackAndWhite(CDirectDrawSurface& target, CDirectDrawSurface& a,
                                  CDirectDrawSurface& b, SurfaceFormat format, uint8_t grey) {
        Make(target, 8, 2, format, grey);
        Make(a, 8, 2, format, 0);
        Make(b, 8, 2, format, 255);
        if (format == kSurfaceFormat8888) {
            // Written straight into the bytes, so that the fourth byte of each pixel takes part in
            // the expected 0x80808080 with the same value as the colours.
            std::memset(b.Lock(), 0xFF, static_cast<size_t>(b.GetPitch()) * 2);
        }
    }
};

TEST_F(SurfaceBlendTest, CrossFadeLevelsZeroAndFullDrawNothingOrCopy) {
    CDirectDrawSurface target, a, b;
    Make(target, 8, 4, kSurfaceFormat8888, 10);
    Make(a, 8, 4, kSurfaceFormat8888, 0);
    Make(b, 8, 4, kSurfaceFormat8888, 255);
    SurfaceRect out{1, 1, 1, 1};
    target.CrossFade(&out, &a, 0, 0, 8, 4, &b, 0, 0, 0);
    EXPECT_EQ(out.right, 0);
    EXPECT_EQ(PixelAt(target, 3, 3), 0x0A0A0Au);
    EXPECT_FALSE(target.IsDirty());

    // Level 255 copies b instead of mixing: its 3 x 2 pixels from (0, 0) land at (2, 1). The
    // rectangle handed back is empty here too; the drawn area is found only in the target's dirty
    // rectangle, whose bottom is 1 + 2 = 3.
    target.CrossFade(&out, &a, 2, 1, 3, 2, &b, 0, 0, 255);
    EXPECT_EQ(out.left + out.top + out.right + out.bottom, 0);
    EXPECT_EQ(PixelAt(target, 2, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(target, 1, 1), 0x0A0A0Au);
    SurfaceRect dirty;
    target.GetDirtyRect(&dirty);  // widened by the copy
    EXPECT_EQ(dirty.left, 2);
    EXPECT_EQ(dirty.bottom, 3);
}

TEST_F(SurfaceBlendTest, CrossFadeOfBlackAndWhiteOnEachPath) {
    // Rows of eight pixels, so that the MMX groups (four 16-bit pixels, eight bytes) are whole.
    struct Case {
        SurfaceFormat format;
        bool mmx;
        int level;
        uint32_t expected;
    };
    // Level 128 gives the same 16-bit result on both paths: (31 * 129) >> 8 and (31 * 128) >> 8
    // are both 15. Level 8 tells them apart, 279 >> 8 = 1 against 248 >> 8 = 0. With byte channels
    // the MMX path already falls one short at 128: 32640 >> 8 = 127.
    const Case cases[] = {
        {kSurfaceFormat565, false, 128, 15u << 11 | 31u << 5 | 15u},
        {kSurfaceFormat565, true, 128, 15u << 11 | 31u << 5 | 15u},
        {kSurfaceFormat565, false, 8, 1u << 11 | 2u << 5 | 1u},  // (31 * 9) >> 8, (63 * 9) >> 8
        {kSurfaceFormat565, true, 8, 0u << 11 | 1u << 5 | 0u},   // (31 * 8) >> 8, (63 * 8) >> 8
        {kSurfaceFormat555, false, 8, 1u << 10 | 1u << 5 | 1u},
        {kSurfaceFormat888, false, 128, 0x808080u},  // T2(0, 128) + T1(255, 128)
        {kSurfaceFormat888, true, 128, 0x7F7F7Fu},   // (128 * 255) >> 8
        {kSurfaceFormat8888, false, 128, 0x80808080u},
        {kSurfaceFormat8888, true, 128, 0x7F7F7F7Fu},
    };
    for (const Case& c : cases) {
        graphics::ScopedMmxFlag flag(c.mmx);
        CDirectDrawSurface target, a, b;
        // Grey 40 is none of the expected results, so a pixel that was not drawn fails.
        MakeBlackAndWhite(target, a, b, c.format, 40);
        SurfaceRect out;
        target.CrossFade(&out, &a, 0, 0, 8, 2, &b, 0, 0, c.level);
        EXPECT_EQ(out.right, 8);
        // Column 5 lies in the second group of four 16-bit pixels and row 1 is the last row, so a
        // loop that stops early is noticed.
        EXPECT_EQ(PixelAt(target, 5, 1), c.expected)
            << c.format << " mmx " << c.mmx << " level " << c.level;
    }
}

TEST_F(SurfaceBlendTest, CrossFadeMmxRowTailTakesThePlainFormula) {
    // Three 8888 pixels: one whole 8-byte group, then one pixel of plain table blends.
    graphics::ScopedMmxFlag flag(true);
    // At three bytes a pixel the row has 9 bytes: 0 to 7 make the group, and byte 8, the top byte
    // of pixel 2, is left for the plain formula, which gives 128 where the group gives 127.
    CDirectDrawSurface target, a, b;
    Make(target, 3, 1, kSurfaceFormat888, 0);
    Make(a, 3, 1, kSurfaceFormat888, 0);
    Make(b, 3, 1, kSurfaceFormat888, 255);
    SurfaceRect out;
    target.CrossFade(&out, &a, 0, 0, 3, 1, &b, 0, 0, 128);
    EXPECT_EQ(PixelAt(target, 0, 0), 0x7F7F7Fu);
    EXPECT_EQ(PixelAt(target, 2, 0), 0x807F7Fu);  // bytes 6 and 7 in the group, byte 8 after
}

TEST_F(SurfaceBlendTest, CrossFadeClipsAgainstAllThreeSurfaces) {
    CDirectDrawSurface target, a, b;
    Make(target, 16, 8, kSurfaceFormat8888, 1);
    Make(b, 16, 8, kSurfaceFormat8888, 255);
    // Half outside the screen: only the visible half is drawn and marked.
    Make(a, 16, 8, kSurfaceFormat8888, 0);
    SurfaceRect out;
    // 16 x 8 at (8, 4) overlaps the 16 x 8 target in 8 x 4 pixels. right and bottom are exclusive,
    // so they come out as 16 and 8.
    target.CrossFade(&out, &a, 8, 4, 16, 8, &b, 0, 0, 100);
    EXPECT_EQ(out.left, 8);
    EXPECT_EQ(out.top, 4);
    EXPECT_EQ(out.right, 16);
    EXPECT_EQ(out.bottom, 8);
    SurfaceRect dirty;
    target.GetDirtyRect(&dirty);
    EXPECT_EQ(dirty.left, 8);
    EXPECT_EQ(dirty.right, 16);
    // a is read at the destination's coordinates, so a smaller a limits the rectangle too.
    CDirectDrawSurface small_a;
    Make(target, 16, 8, kSurfaceFormat8888, 1);
    Make(small_a, 4, 3, kSurfaceFormat8888, 0);
    // The 4 x 3 of small_a cuts the 16 x 8 request; (4, 0) is in the first column past it and
    // keeps its grey 1.
    target.CrossFade(&out, &small_a, 0, 0, 16, 8, &b, 0, 0, 100);
    EXPECT_EQ(out.right, 4);
    EXPECT_EQ(out.bottom, 3);
    EXPECT_EQ(PixelAt(target, 4, 0), 0x010101u);
    // Surfaces of another format mix nothing.
    CDirectDrawSurface other;
    Make(other, 16, 8, kSurfaceFormat565, 0);
    target.CrossFade(&out, &other, 0, 0, 16, 8, &b, 0, 0, 100);
    EXPECT_EQ(out.right, 0);
}

TEST_F(SurfaceBlendTest, MaskBlendByMapOnEachPath) {
    struct Case {
        SurfaceFormat format;
        bool mmx;
        uint8_t m;
        uint32_t expected;  // a black, b the format's white
    };
    // a is black, so each result is b's channel times the weight. The 16-bit mixes and the plain
    // byte mix reach full white at mask 255, while the MMX byte mix multiplies by the mask itself
    // and stops at 65025 >> 8 = 254. Mask 0 gives a.
    const Case cases[] = {
        {kSurfaceFormat565, true, 0, 0},
        {kSurfaceFormat565, false, 255, 0xFFFF},
        {kSurfaceFormat565, true, 255, 0xFFFF},
        {kSurfaceFormat555, true, 128, 15u << 10 | 15u << 5 | 15u},  // (31 * 129) >> 8
        {kSurfaceFormat888, false, 255, 0xFFFFFF},
        {kSurfaceFormat888, true, 255, 0xFEFEFE},  // (255 * 255) >> 8
        {kSurfaceFormat8888, false, 255, 0xFFFFFFFF},
        {kSurfaceFormat8888, true, 255, 0xFEFEFEFE},
        {kSurfaceFormat8888, true, 0, 0},
    };
    for (const Case& c : cases) {
        graphics::ScopedMmxFlag flag(c.mmx);
        CDirectDrawSurface target, a, b;
        MakeBlackAndWhite(target, a, b, c.format, 77);
        CAlphaMap map;
        map.Create(8, 2);
        map.Fill(c.m);
        ASSERT_EQ(target.MaskBlend(&a, &b, &map), 0);
        EXPECT_EQ(PixelAt(target, 6, 1), c.expected) << c.format << " mmx " << c.mmx;
        SurfaceRect dirty;
        target.GetDirtyRect(&dirty);
        // MaskBlend takes no rectangle: it works on the whole target, and the dirty mark reaches
        // the right edge.
        EXPECT_EQ(dirty.right, 8);
    }
}

TEST_F(SurfaceBlendTest, MaskBlendRefusesPicturesOfOtherSizes) {
    CDirectDrawSurface target, a, b, small;
    Make(target, 8, 4, kSurfaceFormat8888, 9);
    Make(a, 8, 4, kSurfaceFormat8888, 0);
    Make(b, 8, 4, kSurfaceFormat8888, 255);
    Make(small, 8, 3, kSurfaceFormat8888, 255);
    CAlphaMap map, small_map;
    map.Create(8, 4);
    small_map.Create(4, 4);
    // Each call has one argument that does not fit: b or a one row short, a map half as wide, or
    // no map. They return 1 and leave the target neither drawn on nor marked.
    EXPECT_EQ(target.MaskBlend(&a, &small, &map), 1);
    EXPECT_EQ(target.MaskBlend(&small, &b, &map), 1);
    EXPECT_EQ(target.MaskBlend(&a, &b, &small_map), 1);
    EXPECT_EQ(target.MaskBlend(&a, &b, nullptr), 1);
    EXPECT_EQ(PixelAt(target, 7, 3), 0x090909u);
    EXPECT_FALSE(target.IsDirty());
    CDirectDrawSurface released;
    Make(released, 8, 4, kSurfaceFormat8888, 0);
    // A picture that had the right size and format but has given up its pixels is refused like one
    // of another size.
    released.Release();
    EXPECT_EQ(target.MaskBlend(&released, &b, &map), 1);
}

// A map made band by band gives the bytes of the map made first, and each band is made before
// any of its rows is mixed; where nothing can be mixed the whole map is made at once.
TEST_F(SurfaceBlendTest, MaskBlendMakesTheMapABandAtATimeBeforeMixingIt) {
    // Two full bands and a last one of five rows, so a band that is cut short is covered too.
    constexpr int kW = 9, kH = 2 * CDirectDrawSurface::kMaskBlendBand + 5;
    std::mt19937 random(5);
    CDirectDrawSurface a, b, whole, banded;
    for (CDirectDrawSurface* s : {&a, &b, &whole, &banded}) {
        ASSERT_EQ(s->Create(kW, kH, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        graphics_test::FillRandom(*s, random);
    }
    // Both targets start out alike, so a difference at the end comes from the mixing.
    banded.Blt(0, 0, kW, kH, &whole, 0, 0, 0);
    CAlphaMap map, made;
    map.Create(kW, kH);
    made.Create(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            map.GetRow(y)[x] = static_cast<uint8_t>(random());
        }
    }
    ASSERT_EQ(whole.MaskBlend(&a, &b, &map), 0);
    // Each band's rows are copied from `map` as they are asked for; a band asked for after its
    // rows were mixed would mix them through zeros.
    std::vector<std::pair<int, int>> bands;
    const auto make_rows = [&](int first, int end) {
        bands.emplace_back(first, end);
        for (int y = first; y < end; ++y) {
            std::memcpy(made.GetRow(y), map.GetRow(y), kW);
        }
    };
    ASSERT_EQ(banded.MaskBlend(&a, &b, &made, make_rows), 0);
    const size_t bytes = static_cast<size_t>(whole.GetPitch()) * kH;
    EXPECT_EQ(std::memcmp(banded.Lock(), whole.Lock(), bytes), 0);
    const int band = CDirectDrawSurface::kMaskBlendBand;
    const std::vector<std::pair<int, int>> expected = {{0, band}, {band, 2 * band}, {2 * band, kH}};
    EXPECT_EQ(bands, expected);
    SurfaceRect dirty;
    banded.GetDirtyRect(&dirty);
    EXPECT_EQ(dirty.right, kW);
    EXPECT_EQ(dirty.bottom, kH);

    CDirectDrawSurface small;
    ASSERT_EQ(small.Create(kW, kH - 1, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    bands.clear();
    // The call returns 1 because small is one row short, yet it still asks for rows 0 to kH in one
    // go, so the caller has a finished map after this refusal as well.
    EXPECT_EQ(banded.MaskBlend(&a, &small, &made, make_rows), 1);
    EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, kH}}));
}

// Through blocks, every format, both paths and the picture twin mix as through the map spread
// from the block map the frame leaves; no pixel map is written. Where nothing can be mixed every
// row of blocks is still made and the target is left alone.
TEST_F(SurfaceBlendTest, MaskBlendBlocksMixesEveryFormatAsThroughItsSpreadMap) {
    // With blocks of 4 x 4, 11 columns split into 4 + 4 + 3 and 10 rows into 4 + 4 + 2.
    constexpr int kW = 11, kH = 10;  // a cut block at the right and at the bottom
    std::mt19937 random(8);
    // The callback holds random by reference and asked as a pointer, so both must outlive the
    // blend call. The y it is given is a pixel row, the first of its row of blocks, hence 0, 4, 8.
    const auto make_blocks = [&random](std::vector<int>* asked) {
        return [&random, asked](int y, uint8_t* values) {
            asked->push_back(y);
            for (int k = 0; k < graphics::MaskBlocksFor(kW); ++k) {
                // About a third of the blocks get 0 and a third 255, so the two ends of the range
                // turn up often beside the values between them.
                const uint32_t kind = random() % 3;
                values[k] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            }
        };
    };
    const std::vector<int> every_row = {0, 4, 8};
    // A surface's pixel row and its bytes; a picture twin (no format) keeps 888 pixels.
    const auto row_of = [](CDirectDrawSurface& s, int y) {
        return s.GetPixelFormat() == kSurfaceFormatNone ? s.GetPixelPtr(0, y)
                                                        : s.Lock() + y * s.GetPitch();
    };
    const auto row_bytes = [](const CDirectDrawSurface& s) {
        const int bytes = graphics::BytesPerPixel(s.GetPixelFormat());
        // Only picture bytes, no row padding: 11 * 3 = 33 for 888 and for a twin, whose format
        // reports 0 bytes a pixel.
        return static_cast<size_t>(kW) * (bytes == 0 ? 3 : bytes);
    };
    for (const SurfaceFormat format : {kSurfaceFormat8888, kSurfaceFormat888, kSurfaceFormat565,
                                       kSurfaceFormat555, kSurfaceFormatNone}) {
        for (const bool mmx : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " mmx " << mmx);
            graphics::ScopedMmxFlag flag(mmx);
            CDirectDrawSurface a, b, blocks, through_map;
            for (CDirectDrawSurface* s : {&a, &b, &blocks, &through_map}) {
                ASSERT_EQ(s->Create(kW, kH, kSurfaceSystemMemory, format), 0);
                for (int y = 0; y < kH; ++y) {
                    // The two targets get different random pixels, so a pixel that one of the
                    // blends skipped would show as a difference.
                    std::generate_n(row_of(*s, y), row_bytes(*s),
                                    [&random] { return static_cast<uint8_t>(random()); });
                }
            }
            CAlphaMap block_map, map;
            block_map.Create(graphics::MaskBlocksFor(kW), graphics::MaskBlocksFor(kH));
            map.Create(kW, kH);
            std::vector<int> asked;
            ASSERT_EQ(blocks.MaskBlendBlocks(&a, &b, &block_map, make_blocks(&asked)), 0);
            EXPECT_EQ(asked, every_row);
            EXPECT_EQ(std::count(map.GetPixels(), map.GetPixels() + kW * kH, 0), kW * kH);
            // Has to follow the block blend, which is what fills block_map through the callback;
            // the spread map then gives the pixel blend the same weights.
            ASSERT_TRUE(graphics::SpreadMaskBlockMap(block_map, map));
            ASSERT_EQ(through_map.MaskBlend(&a, &b, &map), 0);
            for (int y = 0; y < kH; ++y) {
                ASSERT_EQ(std::memcmp(row_of(blocks, y), row_of(through_map, y), row_bytes(blocks)),
                          0)
                    << "row " << y;
            }
        }
    }

    CDirectDrawSurface target, a, b, small;
    Make(target, kW, kH, kSurfaceFormat8888, 9);
    Make(a, kW, kH, kSurfaceFormat8888, 0);
    Make(b, kW, kH, kSurfaceFormat8888, 255);
    Make(small, kW, kH - 1, kSurfaceFormat8888, 255);
    CAlphaMap block_map, wrong_size;
    block_map.Create(graphics::MaskBlocksFor(kW), graphics::MaskBlocksFor(kH));
    wrong_size.Create(graphics::MaskBlocksFor(kW), graphics::MaskBlocksFor(kH) + 1);
    struct Refusal {
        const char* what;
        CDirectDrawSurface* b;
        CAlphaMap* blocks;
        std::vector<int> rows_made;
    };
    // Rows are asked for by the block map's own height: the one with an extra row gets 0, 4, 8,
    // 12. Without a block map there is nowhere to put values, and nothing is asked.
    const Refusal refusals[] = {
        {"no block map", &b, nullptr, {}},
        {"no second picture", nullptr, &block_map, every_row},
        {"a second picture of another size", &small, &block_map, every_row},
        {"a block map of another size", &b, &wrong_size, {0, 4, 8, 12}},
    };
    for (const Refusal& r : refusals) {
        std::vector<int> asked;
        EXPECT_EQ(target.MaskBlendBlocks(&a, r.b, r.blocks, make_blocks(&asked)), 1) << r.what;
        EXPECT_EQ(asked, r.rows_made) << r.what;
        EXPECT_EQ(PixelAt(target, kW - 1, kH - 1), 0x090909u) << r.what;
        EXPECT_FALSE(target.IsDirty()) << r.what;
    }
}

TEST_F(SurfaceBlendTest, PictureTwinsMixAsThe888Surface) {
    CDirectDrawSurface target, a, b;
    for (CDirectDrawSurface* s : {&target, &a, &b}) {
        ASSERT_EQ(s->Create(5, 2, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    }
    // The fill of the CDIB base is called by name, because a surface without a format keeps its
    // pixels as an 888 picture.
    b.CDIB::FillRect(0, 0, 5, 2, 255, 255, 255);
    // On the plain path white over black at level 128 gives 128 and mask 255 gives the full 255;
    // with MMX the 888 results would be 127 and 254.
    graphics::ScopedMmxFlag flag(false);
    SurfaceRect out;
    target.CrossFade(&out, &a, 0, 0, 5, 2, &b, 0, 0, 128);
    EXPECT_EQ(out.right, 5);
    EXPECT_EQ(target.GetPixelPtr(4, 1)[0], 128);
    CAlphaMap map;
    map.Create(5, 2);
    map.Fill(255);
    EXPECT_EQ(target.MaskBlend(&a, &b, &map), 0);
    EXPECT_EQ(target.GetPixelPtr(4, 1)[2], 255);
}

}  // namespace
