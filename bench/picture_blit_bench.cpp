// The per-frame blits on a 1024 x 768 8888 screen, each beside memcpy of the same bytes (the
// memory limit) and pixman's OVER composite of the same picture (the reference compositor).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// A source picture with mixed alpha: runs of transparent, opaque and in-between pixels, as
// sprites and layered characters have.
struct Scene {
    CDirectDrawSurface dst, src;
    std::vector<uint32_t> premultiplied;  // the same picture for pixman, a8r8g8b8

    Scene() {
        BuildBlendTables();
        dst.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
        src.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
        std::mt19937 random(5);
        uint8_t* d = dst.Lock();
        uint8_t* s = src.Lock();
        for (size_t i = 0; i < size_t(kWidth) * kHeight * 4; ++i) {
            d[i] = static_cast<uint8_t>(random());
            s[i] = static_cast<uint8_t>(random());
        }
        bench::GiveBandedAlpha(src, premultiplied);
        // Colour-key copies meet a key in about a quarter of the pixels.
        for (int y = 0; y < kHeight; y += 2) {
            src.FillRect(0, y, kWidth / 2, 1, 0, 255, 0);
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Memcpy(benchmark::State& state) {
    Scene& s = TheScene();
    bench::MeasureFrame(
        state, [&] { std::memcpy(s.dst.Lock(), s.src.Lock(), size_t(kWidth) * kHeight * 4); });
}

void BM_Copy(benchmark::State& state) {
    Scene& s = TheScene();
    bench::MeasureFrame(state, [&] { s.dst.Blt(0, 0, kWidth, kHeight, &s.src, 0, 0, 0); });
}

void BM_ColourKeyCopy(benchmark::State& state) {
    Scene& s = TheScene();
    bench::MeasureFrame(state, [&] { s.dst.Blt(0, 0, kWidth, kHeight, &s.src, 0, 0, 1); });
}

// Argument 1: the MMX path (what players see); 0: the plain path.
void BM_AlphaBlit(benchmark::State& state) {
    Scene& s = TheScene();
    graphics::ScopedMmxFlag mmx(state.range(0) != 0);
    bench::MeasureFrame(state, [&] { s.dst.Blt(0, 0, kWidth, kHeight, &s.src, 0, 0, 2); });
}

void BM_BitBltAlphaHalf(benchmark::State& state) {
    Scene& s = TheScene();
    graphics::ScopedMmxFlag mmx(state.range(0) != 0);
    bench::MeasureFrame(state,
                        [&] { s.dst.BitBltAlpha(0, 0, kWidth, kHeight, &s.src, 0, 0, 128); });
}

// Argument 0: the picture OVER the screen; 1: the same at half opacity through a solid mask.
void BM_PixmanOver(benchmark::State& state) {
    Scene& s = TheScene();
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                   s.premultiplied.data(), kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, kWidth, kHeight, reinterpret_cast<uint32_t*>(s.dst.Lock()), kWidth * 4);
    const pixman_color_t half{0, 0, 0, 0x8080};
    pixman_image_t* mask = state.range(0) ? pixman_image_create_solid_fill(&half) : nullptr;
    bench::MeasurePixmanOver(state, src, mask, dst);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Copy);
BENCHMARK(BM_ColourKeyCopy);
BENCHMARK(BM_AlphaBlit)->Arg(1)->Arg(0);
BENCHMARK(BM_PixmanOver)->Arg(0);
BENCHMARK(BM_BitBltAlphaHalf)->Arg(1)->Arg(0);
BENCHMARK(BM_PixmanOver)->Arg(1);

}  // namespace
