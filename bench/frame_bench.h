// What the frame benchmarks share: the screen's size, the timed loop that counts a frame's
// bytes, and pixman's OVER of two pictures through a mask (or none) over the whole screen.
#pragma once

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>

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

}  // namespace bench
