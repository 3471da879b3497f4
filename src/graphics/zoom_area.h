// The general 8888 zoom of a clipped rectangle in its vector form. Each destination pixel
// samples its four bilinear neighbours exactly as the scalar zoom does (horizontal products
// first, then vertical, each truncated), so the bytes are the scalar ones; the rows of the
// source are interpolated across once and kept while the next destination row still uses them.
#pragma once

#include <cstdint>

namespace graphics {

// kAlpha blends by the sampled alpha and raises the destination's alpha plane (when there is
// one) by it; kBlend and kScreen are ZoomAlphaBltEx's two modes under o = opacity + 1.
enum class ZoomMode { kAlpha, kBlend, kScreen };

// w x h destination pixels from dst. Column i of row j samples source column
// ((first_col + i) * step_x) >> 16 and row ((first_row + j) * step_y) >> 16 (both products in
// 32 bits), with the fractions taken from bits 8 to 15. A pixel whose top-left source alpha is 0
// is left.
struct ZoomArea {
    uint8_t* dst;
    int dst_pitch;
    uint8_t* dst_alpha;  // null: no plane to raise
    int dst_alpha_pitch;
    const uint8_t* src;
    int src_pitch;
    const uint8_t* alpha;
    int alpha_pitch;
    int first_col, first_row;
    uint32_t step_x, step_y;
    int w, h, o;
};

using ZoomAreaFn = void (*)(const ZoomArea& area);
// The vector form of the mode at the level in force; null at the scalar level.
ZoomAreaFn SelectZoomArea8888(ZoomMode mode);

}  // namespace graphics
