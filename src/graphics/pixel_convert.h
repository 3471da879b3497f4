// Conversions between 24-bit blue-green-red rows and the rows of a pixel format, in place of
// the copies between a picture's and a surface's drawing contexts. Into 16 bits each channel
// keeps its high bits; back to 24 bits they are widened by repeating their top bits.
#pragma once

#include <cstdint>

#include "graphics/surface_format.h"

namespace graphics {

template <class F>
void ConvertFromBgr24(uint8_t* dst, int dst_pitch, const uint8_t* src, int src_stride, int w,
                      int h) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(y) * src_stride;
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
        for (int x = 0; x < w; ++x) {
            F::Store(out + x * F::kBytes, F::Pack(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]));
        }
    }
}

template <class F>
void ConvertToBgr24(uint8_t* dst, int dst_stride, const uint8_t* src, int src_pitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(y) * src_pitch;
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_stride;
        for (int x = 0; x < w; ++x) {
            F::Unpack(F::Load(in + x * F::kBytes), out[x * 3 + 2], out[x * 3 + 1], out[x * 3]);
        }
    }
}

}  // namespace graphics
