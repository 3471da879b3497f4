// The row kernel of the additive stretch: each pixel of a destination row gains its
// nearest-sample source pixel, every channel saturating at its maximum.
#pragma once

#include <cstdint>

#include "graphics/saturating_add.h"
#include "graphics/surface_format.h"

namespace graphics {

// Pixel i of out gains pixel ((first + i) * step) >> 16 of the source row `in` (16.16 steps).
template <class F>
void StretchAddRowScalar(uint8_t* out, const uint8_t* in, int n, uint32_t first, uint32_t step) {
    for (int i = 0; i < n; ++i) {
        const uint32_t px = (first + static_cast<uint32_t>(i)) * step;
        uint8_t* at = out + i * F::kBytes;
        F::Store(at, AddSaturating<F>(F::Load(at), F::Load(in + (px >> 16) * F::kBytes)));
    }
}

using StretchAddRowFn = void (*)(uint8_t* out, const uint8_t* in, int n, uint32_t first,
                                 uint32_t step);
// The 8888 row with the widest vector unit in force (same bytes as the scalar form).
StretchAddRowFn SelectStretchAddRow8888();

}  // namespace graphics
