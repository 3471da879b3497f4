// What the frame benchmarks share: the screen's size, the timed loop that counts a frame's
// bytes, pixman's OVER of two pictures through a mask (or none) over the whole screen, and a
// screen-sized picture with a sprite's mixed alpha.
#pragma once

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

namespace bench {

constexpr int kWidth = 1024, kHeight = 768;

// Runs `draw` once per iteration and counts the screen's bytes.
template <class Draw>
void MeasureFrame(benchmark::State& state, Draw draw) {
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

// Composites src OVER dst through mask for the life of the benchmark, then drops the three.
inline void MeasurePixmanOver(benchmark::State& state, pixman_image_t* src, pixman_image_t* mask,
                              pixman_image_t* dst) {
    MeasureFrame(state, [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    });
    for (pixman_image_t* image : {src, mask, dst}) {
        if (image) {
            pixman_image_unref(image);
        }
    }
}

// Gives the screen-sized 8888 `picture` an alpha plane in bands of a sprite's kinds of pixel
// (transparent, opaque, half and a ramp), and writes the same picture premultiplied, as
// pixman's a8r8g8b8, into `premultiplied`.
inline void GiveBandedAlpha(CDirectDrawSurface& picture, std::vector<uint32_t>& premultiplied) {
    CAlphaMap& alpha = picture.GetAlphaMap();
    premultiplied.resize(size_t(kWidth) * kHeight);
    const uint8_t* s = picture.Lock();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int band = (x / 64 + y / 48) % 4;
            const uint8_t a = band == 0 ? 0 : band == 1 ? 255 : band == 2 ? 128 : x % 256;
            alpha.GetRow(y)[x] = a;
            uint32_t p;
            std::memcpy(&p, s + size_t(y) * picture.GetPitch() + size_t(x) * 4, 4);
            const uint32_t r = (p >> 16 & 0xFF) * a / 255, g = (p >> 8 & 0xFF) * a / 255,
                           b = (p & 0xFF) * a / 255;
            premultiplied[size_t(y) * kWidth + x] = uint32_t{a} << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace bench
