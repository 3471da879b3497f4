/*
 * Turns pixels grey in place, one at a time and row by row. The surface form checks the format,
 * locks, hands the pixels to the raw-memory form and unlocks. The raw form picks a per-pixel step
 * by format code and runs it over the rows; nothing is kept between calls.
 */
#include "graphics/grey_scale.h"

#include <cstring>

#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"

namespace core {
namespace {

// Copied by memcpy, since a byte pointer need not be aligned for a 16-bit read.
uint16_t Load16(const uint8_t* at) {
    uint16_t p;
    std::memcpy(&p, at, sizeof p);
    return p;
}

void Store16(uint8_t* at, uint16_t p) {
    std::memcpy(at, &p, sizeof p);
}

// Channels are widened by a plain shift (x 8, x 4), not by repeating their top bits, so
// white turns light grey; this is the look the layers have always had.
uint16_t Grey555(uint16_t p) {
    // Pure red 0x7C00 gives 248 / 3 = 82, then 82 / 8 = 10 in each channel; bit 15 comes out 0.
    const int v = (((p >> 10) & 0x1F) * 8 + ((p >> 5) & 0x1F) * 8 + (p & 0x1F) * 8) / 3;
    const int g = v / 8;
    return static_cast<uint16_t>(g << 10 | g << 5 | g);
}

uint16_t Grey565(uint16_t p) {
    // Green has 6 bits, hence x 4 and / 4: pure red 0xF800 gives 82, stored as 10, 20, 10.
    const int v = (((p >> 11) & 0x1F) * 8 + ((p >> 5) & 0x3F) * 4 + (p & 0x1F) * 8) / 3;
    return static_cast<uint16_t>((v / 8) << 11 | (v / 4) << 5 | v / 8);
}

template <class Fn>
void ForEachPixel(uint8_t* pixels, int width, int height, ptrdiff_t pitch, int bytes, Fn fn) {
    for (int y = 0; y < height; ++y) {
        // Rows start from the pitch, so bytes between a row's last pixel and the next row stay
        // untouched.
        uint8_t* at = pixels + y * pitch;
        for (int x = 0; x < width; ++x, at += bytes) {
            fn(at);
        }
    }
}

}  // namespace

void GreyScalePixels(uint8_t* pixels, int width, int height, ptrdiff_t pitch, int format) {
    if (pixels == nullptr) {
        return;
    }
    switch (format) {
        case 555:
            ForEachPixel(pixels, width, height, pitch, 2,
                         [](uint8_t* at) { Store16(at, Grey555(Load16(at))); });
            break;
        case 565:
            ForEachPixel(pixels, width, height, pitch, 2,
                         [](uint8_t* at) { Store16(at, Grey565(Load16(at))); });
            break;
        case 888:
            ForEachPixel(pixels, width, height, pitch, 3, [](uint8_t* at) {
                const auto v = static_cast<uint8_t>((at[0] + at[1] + at[2]) / 3);
                at[0] = at[1] = at[2] = v;
            });
            break;
        case 8888:
            ForEachPixel(pixels, width, height, pitch, 4, [](uint8_t* at) {
                const auto v = static_cast<uint8_t>((at[0] + at[1] + at[2]) / 3);
                at[0] = at[1] = at[2] = v;
                // The fourth byte is cleared whatever it held.
                at[3] = 0;
            });
            break;
        default:
            break;
    }
}

int GreyScale(CDirectDrawSurface& surface) {
    const SurfaceFormat display = GetDirectDrawManager().GetPixelFormatCode();
    if (display == kSurfaceFormatNone || surface.GetPixelFormat() != display) {
        return 1;
    }
    uint8_t* pixels = surface.Lock();
    if (pixels != nullptr) {
        GreyScalePixels(pixels, surface.GetWidth(), surface.GetHeight(), surface.GetPitch(),
                        display);
    }
    // Reached after a null Lock too; the answer is 1 either way.
    surface.Unlock();
    return 1;
}

}  // namespace core
