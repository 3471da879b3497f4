// The rotating zoom against a pixel-by-pixel form of its sampling rule, in every format and at
// every vector level: the span walk, its limits and the vector spans must give the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/effect_tables.h"
#include "graphics/rotate_turn.h"
#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;

struct Placement {
    const char* name;
    int x, y;  // where the cell's top-left corner would land unturned
};

struct Cell {
    const char* name;
    int sx, sy, w, h;
};

// The turn drawn the slow way: every pixel of the bounding square works out its own sample
// from the turn's start values and steps, and tests it against the cell, the source, the
// colour key and the mask.
template <class F>
void DrawReference(CDirectDrawSurface& target, CDirectDrawSurface& source, int x, int y,
                   const Cell& cell, int angle, float zoom, const CAlphaMap& mask) {
    graphics::RotateTurn turn;
    ASSERT_TRUE(graphics::MakeRotateTurn(x, y, cell.w, cell.h, angle, zoom, turn));
    const int cx = turn.cx, cy = turn.cy, d = turn.half;
    const int w = cell.w, h = cell.h;
    const int src_w = source.GetWidth(), src_h = source.GetHeight();
    const int dst_w = target.GetWidth(), dst_h = target.GetHeight();
    uint8_t* const dst = target.Lock();
    const uint8_t* const src = source.Lock();
    for (int py = std::max(cy - d, 0); py < std::min(cy + d, dst_h); ++py) {
        for (int px = std::max(cx - d, 0); px < std::min(cx + d, dst_w); ++px) {
            const int64_t u = turn.u0 + px * turn.du_dx + py * turn.du_dy;
            const int64_t v = turn.v0 + px * turn.dv_dx + py * turn.dv_dy;
            if (u < 0 || v < 0 || u >= int64_t{w} << 16 || v >= int64_t{h} << 16) {
                continue;
            }
            const int64_t col = cell.sx + (u >> 16), row = cell.sy + (v >> 16);
            if (col < 0 || row < 0 || col >= src_w || row >= src_h) {
                continue;
            }
            const uint8_t* mask_row = mask.GetRow(py);
            if (mask_row && px < mask.GetWidth() && mask_row[px] == 255) {
                continue;
            }
            const typename F::Pixel p = F::Load(src + row * source.GetPitch() + col * F::kBytes);
            if (!F::IsColourKey(p)) {
                F::Store(dst + py * target.GetPitch() + px * F::kBytes, p);
            }
        }
    }
    target.Unlock();
    source.Unlock();
}

// The source: random pixels with about one in four the colour key.
void FillKeyed(CDirectDrawSurface& source, std::mt19937& random) {
    graphics_test::FillRandom(source, random);
    const uint32_t key = source.GetPixelFormat() == kSurfaceFormat555   ? 0x03E0u
                         : source.GetPixelFormat() == kSurfaceFormat565 ? 0x07E0u
                                                                        : 0x00FF00u;
    for (int py = 0; py < source.GetHeight(); ++py) {
        for (int px = 0; px < source.GetWidth(); ++px) {
            if (random() % 4 == 0) {
                graphics_test::SetPixel(source, px, py, key);
            }
        }
    }
}

class SurfaceRotateTest : public BlendTest {
  protected:
    static void SetUpTestSuite() {
        BlendTest::SetUpTestSuite();
        GetEffectTables().Build(16, 16);
    }
};

TEST_F(SurfaceRotateTest, EveryFormatAndLevelGivesThePixelByPixelBytes) {
    constexpr int kWidth = 61, kHeight = 47;  // odd, so rows end off any vector boundary
    const Placement placements[] = {
        {"inside", 22, 17},           {"cut by the left", -9, 14},   {"cut by the top", 20, -6},
        {"cut by the right", 50, 12}, {"cut by the bottom", 24, 40}, {"in the last corner", 52, 39},
        {"wholly outside", 120, 10},
    };
    const Cell cells[] = {
        {"odd-sized", 5, 3, 13, 7},
        {"1x1", 2, 2, 1, 1},
        {"past the source", -4, -3, 30, 24},
        {"centred off the source", 16, 12, 20, 14},
    };
    const int angles[] = {0, 1, 255, 256, 511, 768, 1023};
    // At the last zoom the steps round to 0: one sample fills the whole square.
    const float zooms[] = {4.0f, 100.0f, 1024.0f, 3000.0f, 1.0e9f};
    std::mt19937 random(13);
    CAlphaMap mask, no_mask;
    mask.Create(kWidth - 8, kHeight - 5);  // narrower and shorter than the target
    for (int py = 0; py < mask.GetHeight(); ++py) {
        for (int px = 0; px < mask.GetWidth(); ++px) {
            mask.GetRow(py)[px] = random() % 3 == 0 ? 255 : static_cast<uint8_t>(random() % 255);
        }
    }
    for (const SurfaceFormat format : graphics_test::kAllFormats) {
        CDirectDrawSurface source, start, target, expected;
        ASSERT_EQ(source.Create(24, 18, kSurfaceSystemMemory, format), 0);
        FillKeyed(source, random);
        ASSERT_EQ(start.Create(kWidth, kHeight, kSurfaceSystemMemory, format), 0);
        graphics_test::FillRandom(start, random);
        ASSERT_EQ(target.Create(kWidth, kHeight, kSurfaceSystemMemory, format), 0);
        ASSERT_EQ(expected.Create(kWidth, kHeight, kSurfaceSystemMemory, format), 0);
        const size_t bytes = size_t(start.GetPitch()) * kHeight;
        int failures = 0;
        for (const Placement& at : placements) {
            for (const Cell& cell : cells) {
                for (const int angle : angles) {
                    for (const float zoom : zooms) {
                        for (const bool masked : {false, true}) {
                            const CAlphaMap& plane = masked ? mask : no_mask;
                            std::memcpy(expected.Lock(), start.Lock(), bytes);
                            graphics::WithSurfaceFormat(format, [&](auto traits) {
                                DrawReference<decltype(traits)>(expected, source, at.x, at.y, cell,
                                                                angle, zoom, plane);
                            });
                            for (int level = 0; level < 3; ++level) {
                                graphics::ScopedSimdLevel cap(
                                    static_cast<graphics::SimdLevel>(level));
                                std::memcpy(target.Lock(), start.Lock(), bytes);
                                const int result = target.RotateZoomBltMasked(
                                    at.x, at.y, &source, cell.sx, cell.sy, cell.w, cell.h, angle,
                                    zoom, plane);
                                // A small square near an edge may fall wholly outside too;
                                // the huge zoom's square reaches back over the target.
                                if (at.x >= kWidth && zoom < 1.0e6f) {
                                    EXPECT_EQ(result, 2);
                                } else {
                                    EXPECT_TRUE(result == 0 || result == 2) << result;
                                }
                                if (std::memcmp(target.Lock(), expected.Lock(), bytes) != 0 &&
                                    ++failures <= 5) {
                                    ADD_FAILURE()
                                        << "format " << format << ", level " << level << ", "
                                        << at.name << ", " << cell.name << ", angle " << angle
                                        << ", zoom " << zoom << (masked ? ", masked" : "");
                                }
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << "format " << format;
    }
}

}  // namespace
