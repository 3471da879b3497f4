// The vector forms of the per-frame 8888 blits must give the scalar bytes exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "graphics/direct_draw_surface.h"
#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using SimdBlit = graphics_test::BlendTest;

// Draws randomly placed blits of four kinds at the scalar, SSE2 and AVX2 levels and compares the
// resulting surface bytes. The test walks every mix of blit kind, MMX flag and alpha run length,
// and CompareLevels builds one source and one starting target for each mix. A single seeded
// generator is passed by reference through all the helpers, so adding, removing or reordering a
// random draw changes every later case.
enum class Op { kCopy, kKey, kAlpha, kBitBltAlpha };

// Alpha runs long enough for whole vectors of transparent or opaque weights, and mixed ones.
void FillLongAlphaRuns(CDirectDrawSurface& s, std::mt19937& random) {
    CAlphaMap& plane = s.GetAlphaMap();
    for (int y = 0; y < plane.GetHeight(); ++y) {
        uint8_t* row = plane.GetRow(y);
        for (int x = 0; x < plane.GetWidth();) {
            const int kind = static_cast<int>(random() % 3);
            // A run is 24 to 72 pixels long, cut at the row's end.
            const int end = std::min(plane.GetWidth(), x + 24 + static_cast<int>(random() % 49));
            for (; x < end; ++x) {
                row[x] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            }
        }
    }
}

// Draws one random blit of `op` at each vector level onto copies of the same destination and
// compares every byte with the scalar result.
void CompareLevels(Op op, bool mmx, bool long_runs, std::mt19937& random) {
    graphics::ScopedMmxFlag flag(mmx);
    std::uniform_int_distribution<int> size(1, long_runs ? 140 : 70), pos(-20, 60);
    const int sw = size(random), sh = size(random) / 4 + 1, dw = size(random), dh = 24;
    CDirectDrawSurface src;
    src.Create(sw, sh, kSurfaceSystemMemory, kSurfaceFormat8888);
    graphics_test::FillRandom(src, random);
    graphics_test::FillMixedAlpha(src, random);
    if (long_runs) {
        FillLongAlphaRuns(src, random);
    }
    // Every even column turns pure green while odd ones stay random, so keyed and unkeyed pixels
    // alternate inside one vector.
    for (int x = 0; x < sw; x += 2) {
        src.FillRect(x, 0, 1, sh, 0, 255, 0);  // colour-key columns
    }
    CDirectDrawSurface start;
    start.Create(dw, dh, kSurfaceSystemMemory, kSurfaceFormat8888);
    graphics_test::FillRandom(start, random);
    // The ranges force clipping: dx runs from -20 to 60, dy from -20 to 23 since % keeps the sign,
    // and sx from -6 to 20. The size w x h is drawn apart from the source's, so it may overrun it,
    // and opacity runs from -20 to 279, past both ends of a byte.
    const int dx = pos(random), dy = pos(random) % 24, sx = pos(random) / 3, sy = 0;
    const int w = size(random), h = size(random) / 3 + 1, opacity = int(random() % 300) - 20;

    std::vector<uint8_t> results[3];
    for (int level = 0; level < 3; ++level) {
        graphics::ScopedSimdLevel cap(static_cast<graphics::SimdLevel>(level));
        CDirectDrawSurface dst;
        dst.Create(dw, dh, kSurfaceSystemMemory, kSurfaceFormat8888);
        // The cap is already in force, so this copy of the start picture runs at the tested level
        // too.
        dst.Blt(0, 0, dw, dh, &start, 0, 0, 0);
        switch (op) {
            case Op::kCopy:
                dst.Blt(dx, dy, w, h, &src, sx, sy, 0);
                break;
            case Op::kKey:
                dst.Blt(dx, dy, w, h, &src, sx, sy, 1);
                break;
            case Op::kAlpha:
                dst.Blt(dx, dy, w, h, &src, sx, sy, 2);
                break;
            case Op::kBitBltAlpha:
                dst.BitBltAlpha(dx, dy, w, h, &src, sx, sy, opacity);
                break;
        }
        results[level].assign(dst.Lock(), dst.Lock() + size_t(dst.GetPitch()) * (dh + 2));
    }
    ASSERT_EQ(results[1], results[0]) << "SSE2, op " << int(op) << " w " << w << " dx " << dx;
    ASSERT_EQ(results[2], results[0]) << "AVX2, op " << int(op) << " w " << w << " dx " << dx;
}

TEST_F(SimdBlit, EveryLevelGivesTheScalarBytes) {
    // With scalar code alone, each comparison would match a result with itself.
    if (graphics::SupportedSimdLevel() == graphics::SimdLevel::kScalar) {
        GTEST_SKIP() << "no vector unit";
    }
    std::mt19937 random(11);
    for (int i = 0; i < 400; ++i) {
        for (Op op : {Op::kCopy, Op::kKey, Op::kAlpha, Op::kBitBltAlpha}) {
            for (bool mmx : {true, false}) {
                for (bool long_runs : {false, true}) {
                    CompareLevels(op, mmx, long_runs, random);
                    // A failed ASSERT_EQ leaves only CompareLevels, so the loops must stop here
                    // themselves.
                    if (HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

}  // namespace
