// The row kernels of the screen blends: cross-fade, mask blend and the fade toward a colour.
// Each has its plain and MMX arithmetic as the player has always seen them; the vector forms
// of the 8888 rows (screen_blend_rows_x86.cpp) give exactly the bytes of these scalar forms.
#pragma once

#include <cstdint>

#include "graphics/blend_rows.h"
#include "graphics/blend_tables.h"
#include "graphics/surface_format.h"

namespace graphics {

// The channel masks of a 16-bit format, in place.
template <class F>
struct Channels16 {
    static constexpr uint32_t kRed = F::kCode == kSurfaceFormat555 ? 0x7C00 : 0xF800;
    static constexpr uint32_t kGreen = F::kCode == kSurfaceFormat555 ? 0x03E0 : 0x07E0;
    static constexpr uint32_t kBlue = 0x001F;
};

// 16-bit channels mixed in place as (a * wa + b * wb) >> 8.
template <class F>
inline uint16_t Weigh16(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    using C = Channels16<F>;
    uint32_t out = 0;
    for (const uint32_t mask : {C::kRed, C::kGreen, C::kBlue}) {
        out |= (((a & mask) * wa + (b & mask) * wb) >> 8) & mask;
    }
    return static_cast<uint16_t>(out);
}

// ---- cross-fade: out := a toward b by level g (1 to 254)

// Plain path: 16-bit channels (a * (255 - g) + b * (g + 1)) >> 8; bytes T2(a, g) + T1(b, g).
template <class F>
void CrossFadeRowPlain(uint8_t* out, const uint8_t* a, const uint8_t* b, int n, int g) {
    if constexpr (F::kBytes == 2) {
        for (int x = 0; x < n; ++x) {
            F::Store(out + x * 2,
                     Weigh16<F>(F::Load(a + x * 2), F::Load(b + x * 2), 255 - g, g + 1));
        }
    } else {
        for (int i = 0; i < n * F::kBytes; ++i) {
            out[i] = TableBlend(a[i], b[i], static_cast<uint8_t>(g));
        }
    }
}

// MMX path: groups of four 16-bit pixels mixed (a * (256 - g) + b * g) >> 8, groups of eight
// bytes ((255 - g) * a + g * b) >> 8, counted from the row's start; what is left after the
// last whole group takes the plain formula.
template <class F>
void CrossFadeRowMmxScalar(uint8_t* out, const uint8_t* a, const uint8_t* b, int n, int g) {
    if constexpr (F::kBytes == 2) {
        const int whole = n / 4 * 4;
        for (int x = 0; x < whole; ++x) {
            F::Store(out + x * 2, Mix16<F>(F::Load(a + x * 2), F::Load(b + x * 2), g));
        }
        CrossFadeRowPlain<F>(out + whole * 2, a + whole * 2, b + whole * 2, n - whole, g);
    } else {
        const int bytes = n * F::kBytes;
        const int whole = bytes / 8 * 8;
        for (int i = 0; i < whole; ++i) {
            out[i] = MmxBlend(a[i], b[i], static_cast<uint8_t>(g));
        }
        for (int i = whole; i < bytes; ++i) {
            out[i] = TableBlend(a[i], b[i], static_cast<uint8_t>(g));
        }
    }
}

using CrossFadeRowFn = void (*)(uint8_t* out, const uint8_t* a, const uint8_t* b, int n, int g);
// The MMX path of 8888 rows with the widest vector unit in force.
CrossFadeRowFn SelectCrossFadeRowMmx8888();

// ---- mask blend: out := a toward b by the map byte of each pixel

// 16-bit rows, both paths: the weight is m raised by one unless 0.
template <class F>
void MaskBlendRow16(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* map, int n) {
    for (int x = 0; x < n; ++x) {
        const int m = map[x];
        F::Store(out + x * 2, Mix16<F>(F::Load(a + x * 2), F::Load(b + x * 2), m + (m != 0)));
    }
}

// Plain byte rows: T1(b, m) + T2(a, m).
template <int kBytes>
void MaskBlendRowPlain(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* map,
                       int n) {
    for (int i = 0; i < n * kBytes; ++i) {
        out[i] = TableBlend(a[i], b[i], map[i / kBytes]);
    }
}

// MMX byte rows: every whole 8-byte group ((255 - m) * a + m * b) >> 8 with m the map byte of
// each byte's pixel (no group is skipped or copied whole); the bytes after the last group take
// the plain formula.
template <int kBytes>
void MaskBlendRowMmxScalar(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* map,
                           int n) {
    const int bytes = n * kBytes;
    const int whole = bytes / 8 * 8;
    for (int i = 0; i < whole; ++i) {
        out[i] = MmxBlend(a[i], b[i], map[i / kBytes]);
    }
    for (int i = whole; i < bytes; ++i) {
        out[i] = TableBlend(a[i], b[i], map[i / kBytes]);
    }
}

using MaskBlendRowFn = void (*)(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                const uint8_t* map, int n);
MaskBlendRowFn SelectMaskBlendRowMmx8888();

// ---- fade toward a colour by level f (a byte)

// The colour in the pixel's own terms: 16-bit channel values cut to their widths, or the
// colour's bytes in the pixel's byte order (blue, green, red).
struct FadeColour {
    int red = 0, green = 0, blue = 0;
    uint8_t bytes[3] = {};
};

template <class F>
FadeColour MakeFadeColour(uint8_t red, uint8_t green, uint8_t blue) {
    FadeColour c;
    c.red = red >> 3;
    c.green = F::kCode == kSurfaceFormat555 ? green >> 3 : green >> 2;
    c.blue = blue >> 3;
    c.bytes[0] = blue;
    c.bytes[1] = green;
    c.bytes[2] = red;
    return c;
}

// 16-bit channels c := (C * f + c * (256 - f)) >> 8; colour bytes c := T2(c, f) + T1(C, f)
// (the 8888 top byte is left).
template <class F>
void FadeRowScalar(uint8_t* row, int n, int f, const FadeColour& colour) {
    if constexpr (F::kBytes == 2) {
        constexpr int kRedShift = F::kCode == kSurfaceFormat555 ? 10 : 11;
        constexpr int kGreenMask = F::kCode == kSurfaceFormat555 ? 0x1F : 0x3F;
        const auto fade = [f](int c, int target) { return (target * f + c * (256 - f)) >> 8; };
        for (int x = 0; x < n; ++x) {
            const uint32_t p = F::Load(row + x * 2);
            const int r = fade(static_cast<int>(p >> kRedShift) & 0x1F, colour.red);
            const int g = fade(static_cast<int>(p >> 5) & kGreenMask, colour.green);
            const int b = fade(static_cast<int>(p) & 0x1F, colour.blue);
            F::Store(row + x * 2, static_cast<uint16_t>(r << kRedShift | g << 5 | b));
        }
    } else {
        const uint8_t t1[3] = {WeightT1(colour.bytes[0], static_cast<uint8_t>(f)),
                               WeightT1(colour.bytes[1], static_cast<uint8_t>(f)),
                               WeightT1(colour.bytes[2], static_cast<uint8_t>(f))};
        for (int x = 0; x < n; ++x) {
            uint8_t* p = row + x * F::kBytes;
            for (int i = 0; i < 3; ++i) {
                p[i] = static_cast<uint8_t>(WeightT2(p[i], static_cast<uint8_t>(f)) + t1[i]);
            }
        }
    }
}

using FadeRowFn = void (*)(uint8_t* row, int n, int f, const FadeColour& colour);
FadeRowFn SelectFadeRow8888();

}  // namespace graphics
