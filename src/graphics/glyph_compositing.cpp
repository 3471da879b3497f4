/*
 * Draws one glyph from a raster of samples into a surface's colour pixels, leaving the alpha plane
 * alone. Columns and rows are counted from the pen, so they may be negative; CellRegion, NearGlyph
 * or a routine's own bounds cut the loops to the surface before a pixel is touched. Single-size
 * rasters give one sample per pixel, double-size ones two by two. The smooth outline also needs
 * RunRingPass to fill the caller's ring before it can average the codes.
 */
#include "graphics/glyph_compositing.h"

#include <algorithm>

#include "graphics/glyph_fields.h"
#include "graphics/surface_format.h"

namespace graphics {

// The bottom is the smaller of the cell height and the space below the pen: a height of 16 at y =
// 90 on a surface of 100 rows gives 10. When the cell lies off the surface, left may exceed right
// or top exceed bottom, so callers must expect an empty span.
GlyphSpan CellRegion(const GlyphTarget& target, const GlyphCell& cell) {
    int rows = std::min(cell.height, target.height - cell.y);
    // A pen below the last row makes the count negative, and a cell wholly above the surface has
    // no rows to draw; both end as 0.
    if (cell.y + cell.height < 0 || rows < 0) {
        rows = 0;
    }
    return {std::max(0, -cell.x), std::max(0, -cell.y),
            std::min(2 * cell.pitch, target.width - cell.x), rows};
}

GlyphSpan NearGlyph(const GlyphSpan& region, const GlyphRaster& raster, int reach) {
    const GlyphSpan& g = raster.glyph();
    // Without this test, widening the bounds of an empty glyph by `reach` would make a span that
    // is not empty.
    if (g.empty() || region.empty()) {
        return {};
    }
    GlyphSpan near;
    if (raster.scale() == 2) {
        // Sample bounds are widened outwards to whole pixels, since one touched sample means the
        // pixel must be redrawn. Glyph samples 5 to 11 (right bound 12) with a reach of 1 give
        // HalfDown(4) = 2 and HalfDown(14) = 7, so pixels 2 to 6.
        near = {HalfDown(g.left - reach), HalfDown(g.top - reach), HalfDown(g.right + reach + 1),
                HalfDown(g.bottom + reach + 1)};
    } else {
        near = {g.left - reach, g.top - reach, g.right + reach, g.bottom + reach};
    }
    return {std::max(near.left, region.left), std::max(near.top, region.top),
            std::min(near.right, region.right), std::min(near.bottom, region.bottom)};
}

void RunRingPass(const GlyphSpan& near, const GlyphSpan& region, const GlyphCell& cell,
                 const GlyphRaster& raster, GlyphRing& ring) {
    // Pixel bounds double into sample bounds. The column limit is the uncut region of two
    // advances, 32 samples for a pitch of 8, so the surface's right edge does not cut the ring
    // there; the row limit does follow the cut region.
    ring.Compute(raster, {2 * near.left, 2 * near.top, 2 * near.right, 2 * near.bottom},
                 4 * cell.pitch, 2 * region.bottom);
}

namespace {

// For a cell that starts left of the surface px is negative and the address lies before the row's
// first pixel. It may be read or written only after the caller has added a column of at least -px.
template <class Fmt>
uint8_t* PixelAt(const GlyphTarget& t, int px, int py) {
    return t.pixels + static_cast<ptrdiff_t>(py) * t.pitch +
           static_cast<ptrdiff_t>(px) * Fmt::kBytes;
}

}  // namespace

template <class Fmt>
void CompositePlain(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster) {
    const GlyphSpan& g = raster.glyph();
    // Every glyph pixel lands on the surface, wherever it is: no cell region applies.
    const int a0 = std::max(g.left, -cell.x);
    // At x = 95 on a surface 100 pixels wide this leaves glyph columns up to 4.
    const int a1 = std::min(g.right, target.width - cell.x);
    const int b0 = std::max(g.top, -cell.y);
    const int b1 = std::min(g.bottom, target.height - cell.y);
    const auto colour = Fmt::Pack(cell.red, cell.green, cell.blue);
    for (int b = b0; b < b1; ++b) {
        // Column 0 is the pen, so the part of a glyph left of it is read through a negative index,
        // which lands in the raster's margin.
        const uint8_t* g_row = raster.At(0, b);
        uint8_t* out = PixelAt<Fmt>(target, cell.x, cell.y + b);
        for (int a = a0; a < a1; ++a) {
            if (g_row[a]) {
                Fmt::Store(out + a * Fmt::kBytes, colour);
            }
        }
    }
}

template <class Fmt, int Levels>
void CompositeSmooth(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster) {
    using F = GlyphFields<Fmt>;
    // The reach of 1 keeps pixels whose own four samples are blank but which lie beside a glyph
    // sample, as the filter may still give them cover.
    const GlyphSpan near = NearGlyph(CellRegion(target, cell), raster, 1);
    const uint32_t colour[3] = {F::FromByte(cell.red, 0), F::FromByte(cell.green, 1),
                                F::FromByte(cell.blue, 2)};
    const ptrdiff_t rs = raster.stride();
    for (int v = near.top; v < near.bottom; ++v) {
        uint8_t* out = PixelAt<Fmt>(target, cell.x, cell.y + v);
        for (int u = near.left; u < near.right; ++u) {
            const uint8_t* s = raster.At(2 * u, 2 * v);
            const uint32_t cover = Levels == 16 ? Cover16(s, rs) : Cover8(s, rs);
            // A pixel without cover is not stored, so its bits outside the colour fields survive;
            // Compose writes them as 0 in a blended pixel.
            if (cover == 0) {
                continue;
            }
            uint8_t* at = out + u * Fmt::kBytes;
            const uint32_t p = Fmt::Load(at);
            uint32_t f[3];
            for (int i = 0; i < 3; ++i) {
                // The two weights add up to Levels and the division rounds down: an old field of
                // 31 under a colour field of 0 with cover 4 of 16 becomes 372 / 16 = 23. The
                // arithmetic is unsigned, so cover must not exceed Levels.
                f[i] = (F::Field(p, i) * (Levels - cover) + colour[i] * cover) / Levels;
            }
            Fmt::Store(at, static_cast<typename Fmt::Pixel>(F::Compose(f[0], f[1], f[2])));
        }
    }
}

template <class Fmt>
void CompositeOutline(const GlyphTarget& target, const GlyphCell& cell, const GlyphRaster& raster) {
    // The work window reaches three pixels past the cell on every side; only glyph pixels
    // and their neighbours change.
    const GlyphSpan& g = raster.glyph();
    if (g.empty()) {
        return;
    }
    // The limit of 3 goes with the raster's single-size margin of 4: a pixel in column -3 reads
    // its neighbour in column -4, the first column the raster holds.
    const int a0 = std::max({-3, g.left - 1, -cell.x});
    const int a1 = std::min({2 * cell.pitch + 3, g.right + 1, target.width - cell.x});
    const int b0 = std::max({-3, g.top - 1, -cell.y});
    const int b1 = std::min({cell.height + 3, g.bottom + 1, target.height - cell.y});
    const ptrdiff_t rs = raster.stride();
    // A glyph pixel without glyph neighbours gets each channel less one, wrapping at 0.
    const auto colour = Fmt::Pack(cell.red, cell.green, cell.blue);
    const auto lone =
        Fmt::Pack(static_cast<uint8_t>(cell.red - 1), static_cast<uint8_t>(cell.green - 1),
                  static_cast<uint8_t>(cell.blue - 1));
    const auto black = Fmt::Pack(0, 0, 0);
    for (int b = b0; b < b1; ++b) {
        uint8_t* out = PixelAt<Fmt>(target, cell.x, cell.y + b);
        for (int a = a0; a < a1; ++a) {
            const uint8_t* s = raster.At(a, b);
            const bool c = s[0] != 0;
            // Diagonal neighbours count as well, so the outline closes around corners.
            const bool n = (s[-rs - 1] | s[-rs] | s[-rs + 1] | s[-1] | s[1] | s[rs - 1] | s[rs] |
                            s[rs + 1]) != 0;
            if (!c && !n) {
                continue;
            }
            Fmt::Store(out + a * Fmt::kBytes, c ? (n ? colour : lone) : black);
        }
    }
}

template <class Fmt>
void CompositeOutlineSmooth(const GlyphTarget& target, const GlyphCell& cell,
                            const GlyphRaster& raster, GlyphRing& ring) {
    using F = GlyphFields<Fmt>;
    using Pixel = typename Fmt::Pixel;
    const GlyphSpan region = CellRegion(target, cell);
    const GlyphSpan near = NearGlyph(region, raster, 2);
    // Pixels far from the glyph average four copies of themselves: only what lies outside the
    // colour fields (the 32-bit format's top byte, the 555 format's top bit) is cleared.
    if constexpr (F::kAllFields != static_cast<Pixel>(~Pixel{0})) {
        for (int v = region.top; v < region.bottom; ++v) {
            uint8_t* out = PixelAt<Fmt>(target, cell.x, cell.y + v);
            for (int u = region.left; u < region.right; ++u) {
                // Moving u to the last near column lets the loop's increment land on near.right,
                // which skips the near part of the row in one step. Those pixels lose their extra
                // bits in the averaging loop instead.
                if (v >= near.top && v < near.bottom && u >= near.left && u < near.right) {
                    u = near.right - 1;
                    continue;
                }
                uint8_t* at = out + u * Fmt::kBytes;
                Fmt::Store(at, static_cast<Pixel>(Fmt::Load(at) & F::kAllFields));
            }
        }
    }
    // This return must stay after the clearing, which covers the whole region even when the cell
    // has no glyph.
    if (near.empty()) {
        return;
    }
    RunRingPass(near, region, cell, raster, ring);
    uint32_t sample[4];
    F::RingSamples(cell.red, cell.green, cell.blue, sample);
    for (int v = near.top; v < near.bottom; ++v) {
        uint8_t* out = PixelAt<Fmt>(target, cell.x, cell.y + v);
        const uint8_t* top = ring.At(0, 2 * v);
        const uint8_t* bottom = ring.At(0, 2 * v + 1);
        for (int u = near.left; u < near.right; ++u) {
            uint8_t* at = out + u * Fmt::kBytes;
            // Samples outside the ring are copies of the pixel they fall on.
            sample[kRingOutside] = Fmt::Load(at);
            const uint32_t s0 = sample[top[2 * u]];
            const uint32_t s1 = sample[top[2 * u + 1]];
            const uint32_t s2 = sample[bottom[2 * u]];
            const uint32_t s3 = sample[bottom[2 * u + 1]];
            // Averaging in copies of the old pixel is what softens the edge: one glyph sample with
            // a field of 31 and three outside samples of 3 give 40 / 4 = 10. Four outside samples
            // give back the pixel's own fields.
            const uint32_t f[3] = {F::Average(s0, s1, s2, s3, 0), F::Average(s0, s1, s2, s3, 1),
                                   F::Average(s0, s1, s2, s3, 2)};
            Fmt::Store(at, static_cast<Pixel>(F::Compose(f[0], f[1], f[2])));
        }
    }
}

// The template definitions are in this source file, so a format used elsewhere must be
// instantiated here or linking fails. The 8-level smooth variant is instantiated for Format888
// alone.
#define SORVELT_GLYPH_ROUTINES(Fmt)                                                                \
    template void CompositePlain<Fmt>(const GlyphTarget&, const GlyphCell&, const GlyphRaster&);   \
    template void CompositeSmooth<Fmt, 16>(const GlyphTarget&, const GlyphCell&,                   \
                                           const GlyphRaster&);                                    \
    template void CompositeOutline<Fmt>(const GlyphTarget&, const GlyphCell&, const GlyphRaster&); \
    template void CompositeOutlineSmooth<Fmt>(const GlyphTarget&, const GlyphCell&,                \
                                              const GlyphRaster&, GlyphRing&);
SORVELT_GLYPH_ROUTINES(Format555)
SORVELT_GLYPH_ROUTINES(Format565)
SORVELT_GLYPH_ROUTINES(Format888)
SORVELT_GLYPH_ROUTINES(Format8888)
#undef SORVELT_GLYPH_ROUTINES
template void CompositeSmooth<Format888, 8>(const GlyphTarget&, const GlyphCell&,
                                            const GlyphRaster&);

}  // namespace graphics
