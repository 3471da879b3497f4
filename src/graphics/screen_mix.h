// The lightening (screen) mix of one channel: d moves toward its maximum by the share s of
// the way, as BltScreen and the lightening zoom do it.
#pragma once

#include <cstdint>

#include "graphics/surface_format.h"

namespace graphics {

// d + ((s * (max - d)) >> bits) for a channel of `bits` bits (max = 2^bits - 1).
template <int kBits>
inline int ScreenChannel(int d, int s) {
    constexpr int kMax = (1 << kBits) - 1;
    return d + ((s * (kMax - d)) >> kBits);
}

// The pixel d lightened channel by channel by s, whose channels come from `share` (the
// source's own channel value, or one scaled from it): 16-bit channels on their plain values,
// bytes one by one (all four in 8888).
template <class F, class Share>
inline typename F::Pixel ScreenPixel(typename F::Pixel d, Share share) {
    if constexpr (F::kBytes == 2) {
        constexpr bool k555 = F::kCode == kSurfaceFormat555;
        constexpr int kRedShift = k555 ? 10 : 11;
        const int r = ScreenChannel<5>((d >> kRedShift) & 0x1F, share(0));
        const int g = k555 ? ScreenChannel<5>((d >> 5) & 0x1F, share(1))
                           : ScreenChannel<6>((d >> 5) & 0x3F, share(1));
        const int b = ScreenChannel<5>(d & 0x1F, share(2));
        return static_cast<typename F::Pixel>(r << kRedShift | g << 5 | b);
    } else {
        typename F::Pixel out = 0;
        for (int i = 0; i < F::kBytes; ++i) {
            const int byte = static_cast<int>((d >> (8 * i)) & 0xFF);
            out |= static_cast<typename F::Pixel>(ScreenChannel<8>(byte, share(i))) << (8 * i);
        }
        return out;
    }
}

// The channel values of a pixel in the order ScreenPixel asks for them: 16-bit red, green,
// blue; bytes from the lowest.
template <class F>
inline int ChannelOf(typename F::Pixel p, int i) {
    if constexpr (F::kBytes == 2) {
        constexpr bool k555 = F::kCode == kSurfaceFormat555;
        switch (i) {
            case 0:
                return (p >> (k555 ? 10 : 11)) & 0x1F;
            case 1:
                return (p >> 5) & (k555 ? 0x1F : 0x3F);
            default:
                return p & 0x1F;
        }
    } else {
        return static_cast<int>((p >> (8 * i)) & 0xFF);
    }
}

}  // namespace graphics
