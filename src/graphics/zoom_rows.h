// The 8888 rows of a zoom of exactly 1024 (every fraction 0, so each destination pixel takes
// its source pixel and alpha as they are), blended by alpha, under an opacity, or lightening.
// The scalar rows here give the bytes of the general zoom at that step; every vector form
// (zoom_rows_x86.cpp) gives the bytes of the general scalar zoom. The general zoom's vector
// form is in zoom_area.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/blend_tables.h"
#include "graphics/screen_mix.h"

namespace graphics {

// ZoomAlphaBlt at 1024: each colour byte T2(d, a) + T1(s, a) for a source alpha a other
// than 0, and this surface's alpha raised by a (none when dst_alpha is null).
inline void ZoomUnitRowScalar(uint8_t* dst, uint8_t* dst_alpha, const uint8_t* src,
                              const uint8_t* src_alpha, int n) {
    for (int x = 0; x < n; ++x) {
        const uint8_t a = src_alpha[x];
        if (a == 0) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            dst[x * 4 + i] = TableBlend(dst[x * 4 + i], src[x * 4 + i], a);
        }
        if (dst_alpha) {
            dst_alpha[x] = static_cast<uint8_t>(dst_alpha[x] + a > 255 ? 255 : dst_alpha[x] + a);
        }
    }
}

// ZoomAlphaBltEx at 1024 with o = opacity + 1: the weight e = (o * (a + 1)) >> 8 blends
// (weight min(255, e)) or, with screen set, lightens by min(255, (e * c) >> 8) per byte.
inline void ZoomUnitRowExScalar(uint8_t* dst, const uint8_t* src, const uint8_t* src_alpha, int n,
                                int o, bool screen) {
    for (int x = 0; x < n; ++x) {
        const int a = src_alpha[x];
        if (a == 0) {
            continue;
        }
        const int e = (o * (a + 1)) >> 8;
        for (int i = 0; i < 3; ++i) {
            uint8_t& d = dst[x * 4 + i];
            const uint8_t c = src[x * 4 + i];
            d = screen ? static_cast<uint8_t>(ScreenChannel<8>(d, std::min(255, (e * c) >> 8)))
                       : TableBlend(d, c, static_cast<uint8_t>(std::min(255, e)));
        }
    }
}

using ZoomUnitRowFn = void (*)(uint8_t* dst, uint8_t* dst_alpha, const uint8_t* src,
                               const uint8_t* src_alpha, int n);
using ZoomUnitRowExFn = void (*)(uint8_t* dst, const uint8_t* src, const uint8_t* src_alpha, int n,
                                 int o, bool screen);
// The vector rows in force; null at the scalar level, where the general zoom runs.
ZoomUnitRowFn SelectZoomUnitRow8888();
ZoomUnitRowExFn SelectZoomUnitRowEx8888();

}  // namespace graphics
