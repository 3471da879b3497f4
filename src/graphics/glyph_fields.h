// The colour fields of a pixel format as the glyph routines see them: each field at its own
// bit position, with its own width, read and written without widening tricks.
#pragma once

#include <bit>
#include <cstdint>

#include "graphics/surface_format.h"

namespace graphics {

template <class Fmt>
struct GlyphFields {
    using Pixel = typename Fmt::Pixel;
    // Field 0 is red, 1 green, 2 blue.
    static constexpr uint32_t kMask[3] = {Fmt::Pack(0xFF, 0, 0), Fmt::Pack(0, 0xFF, 0),
                                          Fmt::Pack(0, 0, 0xFF)};
    static constexpr int kShift[3] = {std::countr_zero(kMask[0]), std::countr_zero(kMask[1]),
                                      std::countr_zero(kMask[2])};
    static constexpr int kBits[3] = {std::popcount(kMask[0]), std::popcount(kMask[1]),
                                     std::popcount(kMask[2])};
    static constexpr uint32_t kAllFields = kMask[0] | kMask[1] | kMask[2];

    static constexpr uint32_t Field(uint32_t p, int i) { return (p & kMask[i]) >> kShift[i]; }
    static constexpr uint32_t Compose(uint32_t f0, uint32_t f1, uint32_t f2) {
        return (f0 << kShift[0] & kMask[0]) | (f1 << kShift[1] & kMask[1]) |
               (f2 << kShift[2] & kMask[2]);
    }
    // An 8-bit channel cut to the field's width (the high bits kept).
    static constexpr uint32_t FromByte(uint32_t v, int i) { return v >> (8 - kBits[i]); }
    // A field moved up to 8 bits, its low bits 0.
    static constexpr uint32_t ToByte(uint32_t field, int i) { return field << (8 - kBits[i]); }
    // Colour of the glyph itself in the ring pass: each channel scaled to the field's range.
    static constexpr uint32_t RingField(uint32_t v, int i) {
        return v * ((1u << kBits[i]) - 1) / 255;
    }
    // Grey of the first ring around the glyph. The 32-bit format's grey is lighter.
    static constexpr uint32_t RingGrey() {
        switch (Fmt::kCode) {
            case kSurfaceFormat555:
                return 0x3DEF;
            case kSurfaceFormat565:
                return 0x7BEF;
            case kSurfaceFormat8888:
                return 0xAAAAAA;
            default:
                return 0x808080;
        }
    }
    // The ring pass's samples by ring code (glyph, grey, black); the outside entry is the
    // caller's: the pixel itself, or black for the alpha-plane routines.
    static constexpr void RingSamples(uint8_t r, uint8_t g, uint8_t b, uint32_t (&sample)[4]) {
        sample[0] = 0;
        sample[1] = Compose(RingField(r, 0), RingField(g, 1), RingField(b, 2));
        sample[2] = RingGrey();
        sample[3] = 0;
    }
    // The four samples of a double-size pixel averaged field by field, rounded down.
    static constexpr uint32_t Average(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, int i) {
        return (Field(s0, i) + Field(s1, i) + Field(s2, i) + Field(s3, i)) / 4;
    }
};

}  // namespace graphics
