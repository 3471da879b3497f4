// The glyph routines that draw one character cell into a surface's colour pixels, one per
// style, each a template over the pixel format; and the pieces the alpha-plane routines share.
//
// Every routine is cut to the surface on all four sides. The cell region is two advances wide
// and `height` rows high at the pen, and loses the rows below the surface's last row.
#pragma once

#include <cstdint>

#include "graphics/glyph_raster.h"

namespace graphics {

// A surface's pixels as the glyph routines reach them.
struct GlyphTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;             // bytes from one row to the next
    uint8_t* alpha = nullptr;  // rows exactly `width` bytes apart; null when not drawn
};

// The cell being drawn: pen position, advance, height (unscaled) and the text colour.
struct GlyphCell {
    int x = 0;
    int y = 0;
    int pitch = 0;
    int height = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The cell region in pixels from the pen, cut to the surface. Its bottom is the number of
// rows the region has before the surface's top edge cuts it.
GlyphSpan CellRegion(const GlyphTarget& target, const GlyphCell& cell);
// The part of `region` whose pixels may be touched by raster samples up to `reach` samples
// from the glyph (double-size pixels have two samples across and down).
GlyphSpan NearGlyph(const GlyphSpan& region, const GlyphRaster& raster, int reach);

// Runs the ring pass over the double-size samples of the pixels of `near`, a part of `region`.
void RunRingPass(const GlyphSpan& near, const GlyphSpan& region, const GlyphCell& cell,
                 const GlyphRaster& raster, GlyphRing& ring);

// Style 0: every glyph pixel of a single-size raster in the text colour.
template <class Fmt>
void CompositePlain(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster);
// Style 2 from a double-size raster: the 16-level filter blended in sixteenths; `Levels` 8 is
// the 24-bit picture's variant with the 8-level filter in eighths.
template <class Fmt, int Levels = 16>
void CompositeSmooth(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster);
// Style 3 from a single-size raster: the glyph with a one-pixel black outline on all sides.
template <class Fmt>
void CompositeOutline(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster);
// Style 4 from a double-size raster: the ring pass, then the four samples of each pixel
// averaged.
template <class Fmt>
void CompositeOutlineSmooth(const GlyphTarget& target, const GlyphCell& cell,
                            const GlyphRaster& raster, GlyphRing& ring);

}  // namespace graphics
