// The row kernels of the alpha blits: one row of n pixels blended from a source row with one
// weight per pixel. The plain and MMX arithmetic of the byte formats differ, and both are exact
// to the values the player has always seen; the 16-bit mix is the same on both paths.
#pragma once

#include <cstdint>

#include "graphics/blend_tables.h"
#include "graphics/surface_format.h"

namespace graphics {

// 16-bit mix with weight w (0 to 256) on each channel in place.
template <class F>
inline uint16_t Mix16(uint16_t d, uint16_t s, int w) {
    constexpr uint32_t kRed = F::kCode == kSurfaceFormat555 ? 0x7C00 : 0xF800;
    constexpr uint32_t kGreen = F::kCode == kSurfaceFormat555 ? 0x03E0 : 0x07E0;
    constexpr uint32_t kBlue = 0x001F;
    const uint32_t keep = 256 - w;
    const uint32_t r = (((d & kRed) * keep + (s & kRed) * w) >> 8) & kRed;
    const uint32_t g = (((d & kGreen) * keep + (s & kGreen) * w) >> 8) & kGreen;
    const uint32_t b = (((d & kBlue) * keep + (s & kBlue) * w) >> 8) & kBlue;
    return static_cast<uint16_t>(r | g | b);
}

template <class F>
void MixRow16(uint8_t* dst, const uint8_t* src, const uint16_t* weights, int n) {
    for (int x = 0; x < n; ++x) {
        F::Store(dst + x * 2, Mix16<F>(F::Load(dst + x * 2), F::Load(src + x * 2), weights[x]));
    }
}

// Plain path of the byte formats: every byte takes the table blend of its pixel's weight.
template <int kBytes>
void BlendRowPlain(uint8_t* dst, const uint8_t* src, const uint8_t* weights, int n) {
    for (int x = 0; x < n; ++x) {
        for (int i = 0; i < kBytes; ++i) {
            dst[x * kBytes + i] = TableBlend(dst[x * kBytes + i], src[x * kBytes + i], weights[x]);
        }
    }
}

// MMX path of the byte formats: the row's bytes in 8-byte blocks counted from its first byte
// (blocks do not follow pixel borders). A block whose eight weights are all 0 stays, one whose
// weights are all 255 is copied, any other takes the MMX blend byte by byte; the bytes after
// the last whole block take the table blend.
template <int kBytes>
void BlendRowMmxScalar(uint8_t* dst, const uint8_t* src, const uint8_t* weights, int n) {
    const int row_bytes = n * kBytes;
    const int blocks = row_bytes / 8;
    for (int k = 0; k < blocks; ++k) {
        const int first = k * 8;
        bool all_zero = true, all_full = true;
        for (int i = first; i < first + 8; ++i) {
            all_zero = all_zero && weights[i / kBytes] == 0;
            all_full = all_full && weights[i / kBytes] == 255;
        }
        if (all_zero) {
            continue;
        }
        for (int i = first; i < first + 8; ++i) {
            dst[i] = all_full ? src[i] : MmxBlend(dst[i], src[i], weights[i / kBytes]);
        }
    }
    for (int i = blocks * 8; i < row_bytes; ++i) {
        dst[i] = TableBlend(dst[i], src[i], weights[i / kBytes]);
    }
}

// The MMX path of 8888 rows with the widest vector unit in force (same bytes as the scalar).
using BlendRowFn = void (*)(uint8_t* dst, const uint8_t* src, const uint8_t* weights, int n);
BlendRowFn SelectBlendRowMmx8888();

// Weights under an extra opacity o (0 to 256: the opacity raised by one unless 0), from an
// alpha byte a raised likewise: (o * a') >> 8 for the 16-bit mix, capped at 255 as a byte.
inline int OpacityWeight16(uint8_t a, int o) {
    return (o * (a + (a != 0))) >> 8;
}
inline uint8_t OpacityWeight8(uint8_t a, int o) {
    const int w = OpacityWeight16(a, o);
    return static_cast<uint8_t>(w < 255 ? w : 255);
}

// The MMX path of the byte formats with the opacity's weights worked out from the alpha bytes
// on the way, in runs of whole 8-byte blocks so that the blocks still count from the row start.
template <int kBytes>
void BlendRowMmxOpacityScalar(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int n,
                              int o) {
    constexpr int kRun = 64;  // pixels; kRun * kBytes is a multiple of 8
    uint8_t weights[kRun];
    for (int x = 0; x < n; x += kRun) {
        const int run = n - x < kRun ? n - x : kRun;
        for (int i = 0; i < run; ++i) {
            weights[i] = OpacityWeight8(alpha[x + i], o);
        }
        BlendRowMmxScalar<kBytes>(dst + x * kBytes, src + x * kBytes, weights, run);
    }
}

using BlendRowOpacityFn = void (*)(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int n,
                                   int o);
BlendRowOpacityFn SelectBlendRowMmxOpacity8888();

}  // namespace graphics
