// The per-frame screen blends and zooms on a 1024 x 768 8888 screen, each beside its same-run
// reference: pixman's OVER of the same mix (an opaque picture through a solid half mask for
// the cross-fade, through an a8 mask for the mask blend, a bilinear transformed picture for
// the zooms) and memcpy of the frame for the fade.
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

// Two random screens, a mask with every value, and a sprite-like picture with mixed alpha
// (also premultiplied for pixman).
struct Scene {
    CDirectDrawSurface dst, a, b, sprite;
    CAlphaMap map;
    std::vector<uint32_t> premultiplied;

    Scene() {
        BuildBlendTables();
        std::mt19937 random(7);
        for (CDirectDrawSurface* s : {&dst, &a, &b, &sprite}) {
            s->Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
            uint8_t* p = s->Lock();
            for (size_t i = 0; i < size_t(kWidth) * kHeight * 4; ++i) {
                p[i] = static_cast<uint8_t>(random());
            }
        }
        // The a8r8g8b8 view of b for pixman is opaque.
        uint8_t* pb = b.Lock();
        for (size_t i = 3; i < size_t(kWidth) * kHeight * 4; i += 4) {
            pb[i] = 0xFF;
        }
        map.Create(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                map.GetRow(y)[x] = static_cast<uint8_t>((x + y) & 255);
            }
        }
        bench::GiveBandedAlpha(sprite, premultiplied);
    }

    pixman_image_t* Image(pixman_format_code_t format, void* bits) {
        return pixman_image_create_bits(format, kWidth, kHeight, static_cast<uint32_t*>(bits),
                                        kWidth * 4);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// ---- cross-fade at level 128 / OVER of an opaque picture through a solid half mask

void BM_CrossFade128(benchmark::State& state) {
    Scene& s = TheScene();
    graphics::ScopedMmxFlag mmx(true);
    SurfaceRect out;
    bench::MeasureFrame(
        state, [&] { s.dst.CrossFade(&out, &s.a, 0, 0, kWidth, kHeight, &s.b, 0, 0, 128); });
}

void BM_PixmanOverSolidHalf(benchmark::State& state) {
    Scene& s = TheScene();
    pixman_image_t* src = s.Image(PIXMAN_a8r8g8b8, s.b.Lock());
    pixman_image_t* dst = s.Image(PIXMAN_x8r8g8b8, s.dst.Lock());
    const pixman_color_t half{0, 0, 0, 0x8080};
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    bench::MeasurePixmanOver(state, src, mask, dst);
}

// ---- mask blend / OVER through an a8 mask

void BM_MaskBlend(benchmark::State& state) {
    Scene& s = TheScene();
    graphics::ScopedMmxFlag mmx(true);
    bench::MeasureFrame(state, [&] { s.dst.MaskBlend(&s.a, &s.b, &s.map); });
}

void BM_PixmanOverA8Mask(benchmark::State& state) {
    Scene& s = TheScene();
    pixman_image_t* src = s.Image(PIXMAN_a8r8g8b8, s.b.Lock());
    pixman_image_t* dst = s.Image(PIXMAN_x8r8g8b8, s.dst.Lock());
    pixman_image_t* mask = pixman_image_create_bits(
        PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(s.map.GetPixels()), kWidth);
    bench::MeasurePixmanOver(state, src, mask, dst);
}

// ---- fade toward black / memcpy of the frame

void BM_FadeToColor(benchmark::State& state) {
    Scene& s = TheScene();
    bench::MeasureFrame(state, [&] { s.dst.FadeToColor(63, 0, 0, 0); });
}

void BM_Memcpy(benchmark::State& state) {
    Scene& s = TheScene();
    bench::MeasureFrame(
        state, [&] { std::memcpy(s.dst.Lock(), s.a.Lock(), size_t(kWidth) * kHeight * 4); });
}

// ---- zoom with alpha at 1024 and 1536 / pixman's bilinear transformed OVER at the same scale.
// Argument: the zoom in 1/1024; the drawn area is the screen at either scale.

void BM_ZoomAlphaBlt(benchmark::State& state) {
    Scene& s = TheScene();
    const int zoom = static_cast<int>(state.range(0));
    bench::MeasureFrame(state, [&] { s.dst.ZoomAlphaBlt(0, 0, &s.sprite, zoom); });
}

void BM_ZoomAlphaBltEx(benchmark::State& state) {
    Scene& s = TheScene();
    const int zoom = static_cast<int>(state.range(0));
    bench::MeasureFrame(
        state, [&] { s.dst.ZoomAlphaBltEx(0, 0, &s.sprite, 0, 0, kWidth, kHeight, zoom, 200, 0); });
}

void BM_PixmanBilinearOver(benchmark::State& state) {
    Scene& s = TheScene();
    pixman_image_t* src = s.Image(PIXMAN_a8r8g8b8, s.premultiplied.data());
    pixman_image_t* dst = s.Image(PIXMAN_x8r8g8b8, s.dst.Lock());
    pixman_transform_t scale;
    const pixman_fixed_t inverse =
        pixman_double_to_fixed(1024.0 / static_cast<double>(state.range(0)));
    pixman_transform_init_scale(&scale, inverse, inverse);
    pixman_image_set_transform(src, &scale);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    bench::MeasurePixmanOver(state, src, nullptr, dst);
}

BENCHMARK(BM_CrossFade128);
BENCHMARK(BM_PixmanOverSolidHalf);
BENCHMARK(BM_MaskBlend);
BENCHMARK(BM_PixmanOverA8Mask);
BENCHMARK(BM_FadeToColor);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_ZoomAlphaBlt)->Arg(1024)->Arg(1536);
BENCHMARK(BM_ZoomAlphaBltEx)->Arg(1024)->Arg(1536);
BENCHMARK(BM_PixmanBilinearOver)->Arg(1024)->Arg(1536);

}  // namespace
