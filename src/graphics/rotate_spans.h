// The row kernel of the rotating zoom: each pixel of a destination span takes its nearest
// source sample, stepped across the source at the turn's fixed slant, unless the sample is the
// colour key.
#pragma once

#include <cstdint>

#include "graphics/surface_format.h"

namespace graphics {

// One run of destination pixels and the 16.16 source coordinates of its first sample.
struct RotateSpan {
    uint8_t* out;
    int n;
    int64_t u, v;
};

// The source picture (rows `pitch` bytes apart) and the step (du, dv) from one pixel of a span
// to the next. Every sample of every span lies inside the picture. `out_end` is the first byte
// past the destination's last pixel: a vector form may read and write back unchanged the
// pixels that follow a span, up to there.
struct RotateSource {
    const uint8_t* pixels;
    int pitch;
    int64_t du, dv;
    const uint8_t* out_end;
};

// Pixel i of a span takes the source pixel at column (u + i * du) >> 16, row (v + i * dv) >> 16.
template <class F>
void RotateSpansScalar(const RotateSpan* spans, int count, const RotateSource& source) {
    for (const RotateSpan* span = spans; span < spans + count; ++span) {
        int64_t u = span->u, v = span->v;
        uint8_t* out = span->out;
        for (int i = 0; i < span->n; ++i, u += source.du, v += source.dv, out += F::kBytes) {
            const typename F::Pixel p =
                F::Load(source.pixels + (v >> 16) * source.pitch + (u >> 16) * F::kBytes);
            if (!F::IsColourKey(p)) {
                F::Store(out, p);
            }
        }
    }
}

using RotateSpansFn = void (*)(const RotateSpan* spans, int count, const RotateSource& source);
// The 8888 spans with the widest vector unit in force (same bytes as the scalar form). The
// vector form addresses the picture with 32-bit offsets, so the picture must hold fewer than
// 2^31 bytes and fewer than 2^15 columns and rows; it samples a group of pixels before it
// writes them, so no span may lie in the picture.
RotateSpansFn SelectRotateSpans8888();

}  // namespace graphics
