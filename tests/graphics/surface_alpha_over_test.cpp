// A row of alpha blits over a copy must give what the copy and then the alpha blit of each
// cell give: the same pixels and dirty rectangle, whether it takes its one pass or hands over
// to the blits (a cell past an edge, a source or plane too small, another format, no MMX).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using SurfaceAlphaOver = graphics_test::BlendTest;

constexpr int kAlphaBlt = 2;

// Cell j stands at dx + j * w, and every cell reads the same source rectangle at (sx, sy). Cases
// that leave out the last three fields get a base as wide as the target, an alpha plane as wide as
// the source, and a separate source.
struct Case {
    const char* what;
    int dx, dy, w, h, count, sx, sy;
    int base_width = 48;   // the target is 48 x 20
    int plane_width = 40;  // the source is 40 x 12
    bool onto_itself = false;
};

std::vector<uint8_t> PixelsOf(CDirectDrawSurface& s) {
    const uint8_t* p = s.Lock();
    // Rows are taken with their full pitch, so padding bytes are compared as well.
    std::vector<uint8_t> bytes(p, p + static_cast<size_t>(s.GetPitch()) * s.GetHeight());
    s.Unlock();
    return bytes;
}

TEST_F(SurfaceAlphaOver, GivesTheCopyAndTheAlphaBlit) {
    std::vector<Case> cases = {
        {"one cell inside", 3, 2, 33, 9, 1, 1, 2},
        {"three cells, the last cut at the right edge", 2, 3, 17, 8, 3, 5, 1},
        {"a cell wholly past the right edge", 10, 0, 20, 5, 3, 0, 0},
        {"left of and above the target", -3, -1, 10, 6, 2, 0, 0},
        {"past the source's strip", 0, 0, 20, 5, 2, 30, 0},
        {"past the source's plane", 0, 0, 20, 5, 2, 10, 0, 48, 25},
        {"past the base", 20, 0, 10, 5, 2, 0, 0, 30},
        {"onto itself", 0, 0, 8, 4, 2, 0, 0, 48, 40, true},
        {"no cell", 0, 0, 8, 4, 0, 0, 0},
    };
    // Every width inside, so that rows end at every place in a vector.
    for (int w = 1; w <= 40; ++w) {
        // sx = 40 - w and sy = 9 end each cell exactly at the source's right and bottom edges. Odd
        // widths draw two cells: width 21 ends at 4 + 42 = 46, while width 23 reaches 4 + 46 = 50
        // and is cut at 48.
        cases.push_back({"inside, every width", 8 - w / 5, 1, w, 3, 1 + w % 2, 40 - w, 9});
    }
    std::mt19937 random(21);
    for (const SurfaceFormat format : {kSurfaceFormat8888, kSurfaceFormat565}) {
        for (const bool mmx : {true, false}) {
            graphics::ScopedMmxFlag flag(mmx);
            for (const Case& c : cases) {
                CDirectDrawSurface start, base, source;
                start.Create(48, 20, kSurfaceSystemMemory, format);
                base.Create(c.base_width, 20, kSurfaceSystemMemory, format);
                source.Create(40, 12, kSurfaceSystemMemory, format);
                source.GetAlphaMap().Create(c.plane_width, 12);
                for (CDirectDrawSurface* s : {&start, &base, &source}) {
                    graphics_test::FillRandom(*s, random);
                }
                graphics_test::FillMixedAlpha(source, random);
                // All three levels work on the same random pictures, which are made once for the
                // case.
                for (int level = 0; level < 3; ++level) {
                    SCOPED_TRACE(testing::Message()
                                 << c.what << ", w " << c.w << ", format " << format << ", mmx "
                                 << mmx << ", level " << level);
                    graphics::ScopedSimdLevel cap(static_cast<graphics::SimdLevel>(level));
                    CDirectDrawSurface two_blits, one_call;
                    for (CDirectDrawSurface* s : {&two_blits, &one_call}) {
                        s->Create(48, 20, kSurfaceSystemMemory, format);
                        s->Blt(0, 0, 48, 20, &start, 0, 0, 0);
                        // The setup copy marks the surface dirty; cleared here, the rectangle
                        // compared below comes from the tested calls alone.
                        s->ClearDirtyRect();
                        if (c.onto_itself) {
                            s->GetAlphaMap().Create(48, 20);
                            s->GetAlphaMap().SetBits(source.GetAlphaMap().GetPixels(), 40 * 12);
                        }
                    }
                    // For a blit onto itself each target must be its own source, with its own
                    // equal alpha plane.
                    CDirectDrawSurface* over_two = c.onto_itself ? &two_blits : &source;
                    CDirectDrawSurface* over_one = c.onto_itself ? &one_call : &source;
                    for (int j = 0; j < c.count; ++j) {
                        const int x = c.dx + j * c.w;
                        // Cells at 2, 19 and 36 with w 17 leave 48 - 36 = 12 columns for the last.
                        // A cell at 50 gets width -2, with which nothing may be drawn.
                        const int w = std::min(c.w, 48 - x);
                        // The base is read at the cell's own target position, not at the source's,
                        // and has to be down before the alpha blit mixes over it.
                        two_blits.Blt(x, c.dy, w, c.h, &base, x, c.dy, 0);
                        two_blits.Blt(x, c.dy, w, c.h, over_two, c.sx, c.sy, kAlphaBlt);
                    }
                    one_call.BltAlphaOverCells(c.dx, c.dy, c.w, c.h, c.count, &base, over_one, c.sx,
                                               c.sy);
                    ASSERT_EQ(PixelsOf(one_call), PixelsOf(two_blits));
                    SurfaceRect a, b;
                    one_call.GetDirtyRect(&a);
                    two_blits.GetDirtyRect(&b);
                    EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom),
                              std::tie(b.left, b.top, b.right, b.bottom));
                }
            }
        }
    }
}

}  // namespace
