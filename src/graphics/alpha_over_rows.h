// The MMX alpha row of 8888 pixels drawn over a copy of another row: out := base, then src
// blended over it by its weights (BlendRowMmxScalar<4>), in one pass that reads base and src
// and writes out, so that nothing has to be copied first.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/blend_rows.h"

namespace graphics {

// The copy, then the in-place row of the level in force; out and base do not overlap.
inline void BlendRowOverMmx8888ByCopy(uint8_t* out, const uint8_t* base, const uint8_t* src,
                                      const uint8_t* weights, int n) {
    std::memcpy(out, base, static_cast<size_t>(n) * 4);
    SelectBlendRowMmx8888()(out, src, weights, n);
}

using BlendRowOverFn = void (*)(uint8_t* out, const uint8_t* base, const uint8_t* src,
                                const uint8_t* weights, int n);
// The form of the widest vector unit in force (the bytes of the scalar form).
BlendRowOverFn SelectBlendRowOverMmx8888();

}  // namespace graphics
