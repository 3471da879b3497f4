// The vector forms of the screen blends and zooms must give the scalar bytes exactly, on
// random pictures, rectangles and widths 1 to 40.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "graphics/simd_level.h"
#include "surface_fixture.h"

namespace {

using ScreenBlendSimd = graphics_test::BlendTest;

// Two random 8888 pictures with mixed alpha planes, and the widths of the draw.
struct Pictures {
    CDirectDrawSurface a, b;
    CAlphaMap map;
    int w, h;

    Pictures(int width, std::mt19937& random) : w(width), h(1 + static_cast<int>(random() % 12)) {
        for (CDirectDrawSurface* s : {&a, &b}) {
            s->Create(w, h, kSurfaceSystemMemory, kSurfaceFormat8888);
            graphics_test::FillRandom(*s, random);
            graphics_test::FillMixedAlpha(*s, random);
        }
        map.Create(w, h);
        map.SetBits(b.GetAlphaMap().GetPixels(), static_cast<size_t>(w) * h);
    }
};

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
        std::vector<uint8_t> pixels[3], alpha[3];
        for (int level = 0; level < 3; ++level) {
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
        for (int level = 1; level < 3; ++level) {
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
