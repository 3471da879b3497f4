// The glyph routines that draw one character cell into a surface's colour pixels and its
// alpha plane, so that the text carries its own opacity. Each is a template over the pixel
// format and is cut to the surface on all four sides.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/glyph_compositing.h"

namespace graphics {

// Rounded-up 2^32 / s for s = 1 to 255.
inline constexpr std::array<uint64_t, 256> kAlphaSumReciprocal = [] {
    std::array<uint64_t, 256> r{};
    for (uint64_t s = 1; s < 256; ++s) {
        r[s] = ((uint64_t{1} << 32) + s - 1) / s;
    }
    return r;
}();

// Source-over in straight alpha, integer form: a new colour of coverage `weight` over an old
// pixel of alpha `alpha`. `sum` is the new alpha; Channel mixes one channel. The divisions are
// done by exact reciprocals: (x + 1 + (x >> 8)) >> 8 is x / 255 for x up to 255 x 255, and a
// rounded-up 2^32 / sum multiplier divides every numerator up to 255 x sum exactly.
struct StraightAlphaOver {
    uint32_t old_share;  // (255 - weight) x alpha / 255
    uint32_t sum;        // the new alpha
    uint32_t weight;
    StraightAlphaOver(uint32_t weight, uint32_t alpha)
        : old_share(DivideBy255((255 - weight) * alpha)), sum(old_share + weight), weight(weight) {}
    // Nothing of the old colour stays: every channel is the new one exactly.
    bool Replaces() const { return old_share == 0; }
    uint32_t Channel(uint32_t old_channel, uint32_t new_channel) const {
        const uint64_t numerator = old_channel * old_share + new_channel * weight;
        return static_cast<uint32_t>((numerator * kAlphaSumReciprocal[sum]) >> 32);
    }

    static constexpr uint32_t DivideBy255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
};

// Style 0 from a single-size raster: glyph pixels of the region in the colour, alpha 255.
template <class Fmt>
void CompositePlainAlpha(const GlyphTarget& target, const GlyphCell& cell,
                         const GlyphRaster& raster);
// Style 2 from a double-size raster: the colour composited with the filter's weight; `Levels`
// 8 is the 24-bit picture's variant with the 8-level filter.
template <class Fmt, int Levels = 16>
void CompositeSmoothAlpha(const GlyphTarget& target, const GlyphCell& cell,
                          const GlyphRaster& raster);
// Style 3: the ring pass, then every marked pixel replaced by its four samples' average,
// alpha 255.
template <class Fmt>
void CompositeOutlineAlpha(const GlyphTarget& target, const GlyphCell& cell,
                           const GlyphRaster& raster, GlyphRing& ring);
// Style 4: the ring pass, then the samples' average composited with the weight of the
// mask's 8-level filter.
template <class Fmt>
void CompositeOutlineSmoothAlpha(const GlyphTarget& target, const GlyphCell& cell,
                                 const GlyphRaster& raster, GlyphRing& ring);

}  // namespace graphics
