// The vector forms of the screen blends and zooms must give the scalar bytes exactly, on
// random pictures, rectangles and widths 1 to 40.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "graphics/mask_block_map.h"
#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using ScreenBlendSimd = graphics_test::BlendTest;

// Two random 8888 pictures with mixed alpha planes, and the widths of the draw.
struct Pictures {
    CDirectDrawSurface a, b;
    CAlphaMap map;
    int w, h;

    Pictures(int width, std::mt19937& random, int height = 0)
        : w(width), h(height > 0 ? height : 1 + static_cast<int>(random() % 12)) {
        for (CDirectDrawSurface* s : {&a, &b}) {
            s->Create(w, h, kSurfaceSystemMemory, kSurfaceFormat8888);
            graphics_test::FillRandom(*s, random);
            graphics_test::FillMixedAlpha(*s, random);
        }
        map.Create(w, h);
        map.SetBits(b.GetAlphaMap().GetPixels(), static_cast<size_t>(w) * h);
    }
};

// Scalar, SSE2, AVX2 and the 512-bit level (each capped at what the processor offers).
constexpr int kLevels = static_cast<int>(graphics::SimdLevel::kAvx512) + 1;

using Draw = std::function<void(CDirectDrawSurface& target, Pictures& p)>;

// Runs `draw` at each vector level onto copies of a random target and compares every byte
// and every alpha byte with the scalar result.
void CompareLevels(const char* what, const Draw& draw, std::mt19937& random) {
    for (int width = 1; width <= 40; ++width) {
        Pictures p(width, random);
        CDirectDrawSurface start;
        start.Create(width, p.h, kSurfaceSystemMemory, kSurfaceFormat8888);
        graphics_test::FillRandom(start, random);
        graphics_test::FillMixedAlpha(start, random);
        std::vector<uint8_t> pixels[kLevels], alpha[kLevels];
        for (int level = 0; level < kLevels; ++level) {
            graphics::ScopedSimdLevel cap(static_cast<graphics::SimdLevel>(level));
            CDirectDrawSurface target;
            target.Create(width, p.h, kSurfaceSystemMemory, kSurfaceFormat8888);
            target.Blt(0, 0, width, p.h, &start, 0, 0, 0);
            target.GetAlphaMap().SetBits(start.GetAlphaMap().GetPixels(),
                                         static_cast<size_t>(width) * p.h);
            draw(target, p);
            pixels[level].assign(target.Lock(), target.Lock() + size_t(target.GetPitch()) * p.h);
            const CAlphaMap& plane = target.GetAlphaMap();
            alpha[level].assign(
                plane.GetPixels(),
                plane.GetPixels() + static_cast<size_t>(plane.GetWidth()) * plane.GetHeight());
        }
        for (int level = 1; level < kLevels; ++level) {
            ASSERT_EQ(pixels[level], pixels[0]) << what << " level " << level << " width " << width;
            ASSERT_EQ(alpha[level], alpha[0]) << what << " level " << level << " width " << width;
        }
    }
}

TEST_F(ScreenBlendSimd, CrossFadeMaskBlendAndFadesMatchTheScalarBytes) {
    std::mt19937 random(11);
    const auto level = [&random] { return static_cast<int>(1 + random() % 254); };
    for (const bool mmx : {true, false}) {
        graphics::ScopedMmxFlag flag(mmx);
        const int g = level(), sx = static_cast<int>(random() % 3);
        CompareLevels(
            "CrossFade",
            [&](CDirectDrawSurface& t, Pictures& p) {
                SurfaceRect out;
                t.CrossFade(&out, &p.a, 0, 0, p.w, p.h, &p.b, sx, 0, g);
            },
            random);
        CompareLevels(
            "MaskBlend",
            [](CDirectDrawSurface& t, Pictures& p) { t.MaskBlend(&p.a, &p.b, &p.map); }, random);
        // Whole vectors of map bytes 0 or 255 take a shorter way in the vector forms.
        CompareLevels(
            "MaskBlend through runs of 0 and 255",
            [](CDirectDrawSurface& t, Pictures& p) {
                CAlphaMap runs;
                runs.Create(p.w, p.h);
                for (int y = 0; y < p.h; ++y) {
                    for (int x = 0; x < p.w; ++x) {
                        const int run = (x / 8 + y) % 3;
                        runs.GetRow(y)[x] = static_cast<uint8_t>(run == 0   ? 0
                                                                 : run == 1 ? 255
                                                                            : x * 37 + y);
                    }
                }
                t.MaskBlend(&p.a, &p.b, &runs);
            },
            random);
    }
    const auto channel = [&random] { return static_cast<uint8_t>(random()); };
    const uint8_t r = channel(), g = channel(), b = channel();
    for (const int f : {level(), 255}) {
        CompareLevels(
            "FadeToColor", [&](CDirectDrawSurface& t, Pictures&) { t.FadeToColor(f, r, g, b); },
            random);
        CompareLevels(
            "FadeRectToColor",
            [&](CDirectDrawSurface& t, Pictures& p) {
                t.FadeRectToColor(1, 0, p.w, 2, f, r, g, b);
            },
            random);
    }
}

// Block values from the block's place: pairs of blocks wholly 0 or 255 (the vector forms'
// shorter ways) between pairs of mixed ones.
CDirectDrawSurface::BlockRowMaker BlocksOf(int width, std::vector<int>* rows_asked = nullptr) {
    return [width, rows_asked](int y, uint8_t* values) {
        if (rows_asked) {
            rows_asked->push_back(y);
        }
        for (int k = 0; k * CDirectDrawSurface::kMaskBlendBlock < width; ++k) {
            const int kind = (k / 2 + y / 4) % 3;
            values[k] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : k * 53 + y * 7 + 1);
        }
    };
}

// A block map for a w x h picture, all 0.
void CreateBlockMap(CAlphaMap& blocks, int w, int h) {
    blocks.Create(graphics::MaskBlocksFor(w), graphics::MaskBlocksFor(h));
}

// The mix through blocks is the mix through the map spread from the block map it leaves, whose
// every pixel holds its block's value; the block rows are asked for from the top, one for each
// four rows.
TEST_F(ScreenBlendSimd, MaskBlendBlocksIsTheMaskBlendThroughItsMap) {
    std::mt19937 random(14);
    for (const bool mmx : {true, false}) {
        graphics::ScopedMmxFlag flag(mmx);
        CompareLevels(
            "MaskBlendBlocks",
            [](CDirectDrawSurface& t, Pictures& p) {
                CAlphaMap blocks;
                CreateBlockMap(blocks, p.w, p.h);
                t.MaskBlendBlocks(&p.a, &p.b, &blocks, BlocksOf(p.w));
            },
            random);
        for (int level = 0; level < kLevels; ++level) {
            graphics::ScopedSimdLevel cap(static_cast<graphics::SimdLevel>(level));
            // Whole blocks; a cut last block and row of blocks; one pixel short of a vector.
            for (const auto& [w, h] : {std::pair{16, 8}, {37, 14}, {23, 5}, {3, 2}}) {
                SCOPED_TRACE(testing::Message()
                             << "mmx " << mmx << " level " << level << ", " << w << " x " << h);
                Pictures p(w, random, h);
                CDirectDrawSurface blocks, through_map;
                for (CDirectDrawSurface* s : {&blocks, &through_map}) {
                    s->Create(w, p.h, kSurfaceSystemMemory, kSurfaceFormat8888);
                }
                CAlphaMap block_map, mask;
                CreateBlockMap(block_map, w, p.h);
                mask.Create(w, p.h);
                std::vector<int> rows_asked;
                ASSERT_EQ(blocks.MaskBlendBlocks(&p.a, &p.b, &block_map, BlocksOf(w, &rows_asked)),
                          0);
                ASSERT_TRUE(graphics::SpreadMaskBlockMap(block_map, mask));
                ASSERT_EQ(through_map.MaskBlend(&p.a, &p.b, &mask), 0);
                const size_t bytes = static_cast<size_t>(blocks.GetPitch()) * p.h;
                EXPECT_TRUE(std::equal(blocks.Lock(), blocks.Lock() + bytes, through_map.Lock()));
                std::vector<int> block_rows;
                for (int y = 0; y < p.h; y += 4) {
                    block_rows.push_back(y);
                    std::vector<uint8_t> values(static_cast<size_t>(w + 3) / 4);
                    BlocksOf(w)(y, values.data());
                    for (int row = y; row < std::min(y + 4, p.h); ++row) {
                        for (int x = 0; x < w; ++x) {
                            ASSERT_EQ(mask.GetRow(row)[x], values[static_cast<size_t>(x) / 4])
                                << x << ", " << row;
                        }
                    }
                }
                EXPECT_EQ(rows_asked, block_rows);
            }
        }
    }
}

TEST_F(ScreenBlendSimd, ZoomsMatchTheScalarBytes) {
    // Every class of zoom factor, placed inside the target or clipped at each of its edges:
    // the columns and rows a vector form keeps between destination pixels then start
    // part-way through the source and run up to its last column and row.
    struct Case {
        const char* what;
        int zoom, dx, dy;
    };
    const Case cases[] = {
        {"kept", 1024, 0, 0},
        {"kept, clipped left and top", 1024, -2, -1},
        {"grown a little", 1100, 0, 0},
        {"grown by half", 1536, 0, 0},
        {"doubled, clipped left and top", 2048, -3, -2},
        {"grown past the right and bottom edges", 1300, 2, 1},
        {"grown five times, clipped left", 5120, -7, 0},
        {"shrunk", 700, 0, 0},
        {"shrunk to a third, clipped left and top", 341, -1, -1},
        {"shrunk, placed right and low", 900, 3, 2},
    };
    std::mt19937 random(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompareLevels(
            "ZoomAlphaBlt",
            [&](CDirectDrawSurface& t, Pictures& p) { t.ZoomAlphaBlt(c.dx, c.dy, &p.a, c.zoom); },
            random);
        CompareLevels(
            "ZoomAlphaBlt onto a target whose plane does not cover it",
            [&](CDirectDrawSurface& t, Pictures& p) {
                t.GetAlphaMap().Create(1, 1);
                t.ZoomAlphaBlt(c.dx, c.dy, &p.a, c.zoom);
            },
            random);
        for (const int screen : {0, 1}) {
            const int opacity = static_cast<int>(1 + random() % 255);
            const int sx = static_cast<int>(random() % 3), sy = static_cast<int>(random() % 2);
            CompareLevels(
                screen ? "ZoomAlphaBltEx lightening" : "ZoomAlphaBltEx",
                [&](CDirectDrawSurface& t, Pictures& p) {
                    t.ZoomAlphaBltEx(c.dx, c.dy, &p.a, sx, sy, p.w - sx, p.h, c.zoom, opacity,
                                     screen);
                },
                random);
        }
    }
}

TEST_F(ScreenBlendSimd, AdditiveStretchMatchesTheScalarBytes) {
    std::mt19937 random(13);
    // The source shrunk, kept and grown, with and without a mask (runs of 255 keep the target).
    for (const int percent : {60, 100, 170}) {
        const int dx = static_cast<int>(random() % 5) - 2;
        CompareLevels(
            "StretchBltAdd",
            [&](CDirectDrawSurface& t, Pictures& p) {
                t.StretchBltAdd(dx, 0, 1 + p.w * percent / 100, p.h, &p.a);
            },
            random);
        CompareLevels(
            "StretchBltAddMasked",
            [&](CDirectDrawSurface& t, Pictures& p) {
                t.StretchBltAddMasked(dx, 0, 1 + p.w * percent / 100, p.h, &p.a, p.map);
            },
            random);
    }
}

}  // namespace
