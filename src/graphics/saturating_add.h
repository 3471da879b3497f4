// The per-channel sum of two pixels with a ceiling at each channel's maximum, as the additive
// stretch and the 16-bit lines lighten.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/surface_format.h"

namespace graphics {

// 16-bit: each channel in place, clipped at its mask; bytes: every byte of the pixel.
template <class F>
typename F::Pixel AddSaturating(typename F::Pixel d, typename F::Pixel s) {
    if constexpr (F::kBytes == 2) {
        constexpr bool k555 = F::kCode == kSurfaceFormat555;
        constexpr uint32_t kMasks[3] = {k555 ? 0x7C00u : 0xF800u, k555 ? 0x03E0u : 0x07E0u,
                                        0x001Fu};
        uint32_t out = 0;
        for (const uint32_t mask : kMasks) {
            out |= std::min<uint32_t>((d & mask) + (s & mask), mask);
        }
        return static_cast<typename F::Pixel>(out);
    } else {
        typename F::Pixel out = 0;
        for (int i = 0; i < F::kBytes; ++i) {
            const uint32_t sum = ((d >> (8 * i)) & 0xFF) + ((s >> (8 * i)) & 0xFF);
            out |= static_cast<typename F::Pixel>(std::min<uint32_t>(sum, 255)) << (8 * i);
        }
        return out;
    }
}

}  // namespace graphics
