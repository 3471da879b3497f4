// The glyph routines that draw one character cell into a surface's colour pixels and its
// alpha plane, so that the text carries its own opacity. Each is a template over the pixel
// format and is cut to the surface on all four sides.
#pragma once

#include <cstdint>

#include "graphics/glyph_compositing.h"

namespace graphics {

// Source-over in straight alpha, integer form: a new colour of coverage `weight` over an old
// pixel of alpha `alpha`. `sum` is the new alpha; Channel mixes one channel.
struct StraightAlphaOver {
    uint32_t old_share;  // (255 - weight) x alpha / 255
    uint32_t sum;        // the new alpha
    uint32_t weight;
    StraightAlphaOver(uint32_t weight, uint32_t alpha)
        : old_share((255 - weight) * alpha / 255), sum(old_share + weight), weight(weight) {}
    uint32_t Channel(uint32_t old_channel, uint32_t new_channel) const {
        return (old_channel * old_share + new_channel * weight) / sum;
    }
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
