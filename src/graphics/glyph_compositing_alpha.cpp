/*
 * Draws one glyph into a surface's colour pixels and alpha plane together. The plain and
 * ring-outline routines overwrite pixels and set their alpha to 255, while the two smooth ones
 * turn a filter's cover into a weight for source-over mixing, which CompositeOver does in the
 * scalar code. Each routine first narrows the cell region to the pixels near the glyph, so the
 * rest keep their bytes. The ring routines must call RunRingPass before they read codes or mask.
 * The smooth outline passes its rows to a routine picked by SIMD level.
 */
#include "graphics/glyph_compositing_alpha.h"

#include "graphics/glyph_fields.h"
#include "graphics/glyph_rows.h"
#include "graphics/surface_format.h"

namespace graphics {
namespace {

// Turns a row counted from the pen into addresses in both planes, at the pen's column. It holds
// references, so the target and cell must outlive it.
struct CellRows {
    const GlyphTarget& target;
    const GlyphCell& cell;
    template <class Fmt>
    uint8_t* Pixels(int v) const {
        return target.pixels + static_cast<ptrdiff_t>(cell.y + v) * target.pitch +
               static_cast<ptrdiff_t>(cell.x) * Fmt::kBytes;
    }
    // Alpha rows are target.width bytes apart, whatever the colour pitch. A target whose alpha is
    // null must not reach this code.
    uint8_t* Alpha(int v) const {
        return target.alpha + static_cast<ptrdiff_t>(cell.y + v) * target.width + cell.x;
    }
};

// Asks for the cache lines of `bytes` bytes at `at`, which are about to be read and written.
void PrefetchForWrite(const uint8_t* at, int bytes) {
    constexpr int kLine = 64;
    for (int i = 0; i < bytes; i += kLine) {
        __builtin_prefetch(at + i, 1);
    }
    // The steps of 64 can miss the last line when `at` is not aligned: 70 bytes from offset 60 of
    // a line touch offsets 60 and 124, but the last byte, at 129, is in a third line. `bytes` must
    // be at least 1.
    __builtin_prefetch(at + bytes - 1, 1);
}

// The four samples of pixel u of a row pair averaged field by field; samples outside the
// ring are black here.
template <class Fmt>
[[gnu::always_inline]] inline void AverageOfFour(const uint32_t* sample, const uint8_t* top,
                                                 const uint8_t* bottom, int u,
                                                 uint32_t (&average)[3]) {
    // Each pixel owns two adjacent codes in each of the two sample rows, and a code is an index
    // into the four-entry sample table.
    const uint32_t s0 = sample[top[2 * u]];
    const uint32_t s1 = sample[top[2 * u + 1]];
    const uint32_t s2 = sample[bottom[2 * u]];
    const uint32_t s3 = sample[bottom[2 * u + 1]];
    for (int i = 0; i < 3; ++i) {
        average[i] = GlyphFields<Fmt>::Average(s0, s1, s2, s3, i);
    }
}

// Composites 8-bit `colour` with `weight` over the pixel at `at` and its alpha.
template <class Fmt>
[[gnu::always_inline]] inline void CompositeOver(uint8_t* at, uint8_t& alpha,
                                                 const uint32_t (&colour)[3], uint32_t weight) {
    using F = GlyphFields<Fmt>;
    // The old alpha is taken here, before the last line overwrites it. A weight of 127 over alpha
    // 100 leaves an old share of 128 x 100 / 255 = 50 and a new alpha of 177; an old channel of
    // 200 mixed with a new 0 then gives 10000 / 177 = 56.
    const StraightAlphaOver over(weight, alpha);
    uint32_t f[3];
    // The old share is 0 when the weight is 255, the old alpha is 0 or their product term rounds
    // down to 0. The old pixel is then not loaded, and a sum of 0 cannot reach Channel, which has
    // no reciprocal for it.
    if (over.Replaces()) {
        for (int i = 0; i < 3; ++i) {
            f[i] = F::FromByte(colour[i], i);
        }
    } else {
        const uint32_t p = Fmt::Load(at);
        for (int i = 0; i < 3; ++i) {
            // The mix runs on bytes: an old 5-bit field of 31 is widened to 248, and the result is
            // cut back to the field's width.
            f[i] = F::FromByte(over.Channel(F::ToByte(F::Field(p, i), i), colour[i]), i);
        }
    }
    Fmt::Store(at, static_cast<typename Fmt::Pixel>(F::Compose(f[0], f[1], f[2])));
    // The old share is at most 255 - weight, so the sum fits in a byte.
    alpha = static_cast<uint8_t>(over.sum);
}

}  // namespace

template <class Fmt>
void CompositePlainAlpha(const GlyphTarget& target, const GlyphCell& cell,
                         const GlyphRaster& raster) {
    // Unlike CompositePlain, this drops glyph pixels outside the cell region. The reach is 0
    // because a pixel changes only where its own sample is set.
    const GlyphSpan near = NearGlyph(CellRegion(target, cell), raster, 0);
    const CellRows rows{target, cell};
    const auto colour = Fmt::Pack(cell.red, cell.green, cell.blue);
    for (int v = near.top; v < near.bottom; ++v) {
        const uint8_t* g = raster.At(0, v);
        uint8_t* out = rows.Pixels<Fmt>(v);
        uint8_t* alpha = rows.Alpha(v);
        for (int u = near.left; u < near.right; ++u) {
            if (g[u]) {
                Fmt::Store(out + u * Fmt::kBytes, colour);
                alpha[u] = 255;
            }
        }
    }
}

template <class Fmt, int Levels>
void CompositeSmoothAlpha(const GlyphTarget& target, const GlyphCell& cell,
                          const GlyphRaster& raster) {
    const GlyphSpan near = NearGlyph(CellRegion(target, cell), raster, 1);
    const CellRows rows{target, cell};
    // The colour keeps its 8 bits here, where CompositeSmooth cuts it to the field widths first,
    // because CompositeOver takes bytes.
    const uint32_t colour[3] = {cell.red, cell.green, cell.blue};
    const ptrdiff_t rs = raster.stride();
    for (int v = near.top; v < near.bottom; ++v) {
        uint8_t* out = rows.Pixels<Fmt>(v);
        uint8_t* alpha = rows.Alpha(v);
        for (int u = near.left; u < near.right; ++u) {
            const uint8_t* s = raster.At(2 * u, 2 * v);
            const uint32_t cover = Levels == 16 ? Cover16(s, rs) : Cover8(s, rs);
            if (cover != 0) {
                // Full cover gives exactly 255, which replaces the pixel; 8 of 16 gives 2040 / 16
                // = 127, rounded down.
                CompositeOver<Fmt>(out + u * Fmt::kBytes, alpha[u], colour, cover * 255 / Levels);
            }
        }
    }
}

template <class Fmt>
void CompositeOutlineAlpha(const GlyphTarget& target, const GlyphCell& cell,
                           const GlyphRaster& raster, GlyphRing& ring) {
    using F = GlyphFields<Fmt>;
    const GlyphSpan region = CellRegion(target, cell);
    // The ring marks samples up to two steps from the glyph, hence the reach of 2.
    const GlyphSpan near = NearGlyph(region, raster, 2);
    if (near.empty()) {
        return;
    }
    RunRingPass(near, region, cell, raster, ring);
    uint32_t sample[4];
    F::RingSamples(cell.red, cell.green, cell.blue, sample);
    const CellRows rows{target, cell};
    for (int v = near.top; v < near.bottom; ++v) {
        uint8_t* out = rows.Pixels<Fmt>(v);
        uint8_t* alpha = rows.Alpha(v);
        const uint8_t* top = ring.At(0, 2 * v);
        const uint8_t* bottom = ring.At(0, 2 * v + 1);
        for (int u = near.left; u < near.right; ++u) {
            // Only the pixel's first sample decides, whatever its other three are.
            if (top[2 * u] == kRingOutside) {
                continue;
            }
            uint32_t f[3];
            // Outside samples count as black, so the old colour plays no part: in an 8-bit field,
            // a first sample of 200 and three outside ones store 200 / 4 = 50 at full alpha.
            AverageOfFour<Fmt>(sample, top, bottom, u, f);
            Fmt::Store(out + u * Fmt::kBytes,
                       static_cast<typename Fmt::Pixel>(F::Compose(f[0], f[1], f[2])));
            alpha[u] = 255;
        }
    }
}

// The pointers in `row` already stand at the row's first pixel, so u counts from 0 here and not
// from the pen.
template <class Fmt>
void OutlineSmoothAlphaRowScalar(const OutlineSmoothRow& row) {
    using F = GlyphFields<Fmt>;
    const uint8_t* top = row.codes;
    const uint8_t* bottom = row.codes + row.stride;
    for (int u = 0; u < row.count; ++u) {
        // The filter reads beyond the pixel's own four samples; at the ends of the row it finds
        // the one-sample border that GlyphRing::Compute adds around its span.
        const uint32_t cover = Cover8(row.mask + 2 * u, row.stride);
        if (cover == 0) {
            continue;
        }
        uint32_t colour[3];
        AverageOfFour<Fmt>(row.samples, top, bottom, u, colour);
        for (int i = 0; i < 3; ++i) {
            // The average has the field's width while CompositeOver takes bytes: a 5-bit 16
            // becomes 128.
            colour[i] = F::ToByte(colour[i], i);
        }
        CompositeOver<Fmt>(row.pixels + u * Fmt::kBytes, row.alpha[u], colour, cover * 255 / 8);
    }
}

template <class Fmt>
void CompositeOutlineSmoothAlpha(const GlyphTarget& target, const GlyphCell& cell,
                                 const GlyphRaster& raster, GlyphRing& ring) {
    const GlyphSpan region = CellRegion(target, cell);
    // The mask reaches two samples past the glyph and its filter one more.
    const GlyphSpan near = NearGlyph(region, raster, 3);
    // Returning here also keeps PrefetchForWrite from getting a byte count below 1.
    if (near.empty()) {
        return;
    }
    const CellRows rows{target, cell};
    // The pixel rows lie a surface row apart and are seldom cached: ask for them now, so that
    // they arrive while the ring pass runs.
    for (int v = near.top; v < near.bottom; ++v) {
        PrefetchForWrite(rows.Pixels<Fmt>(v) + near.left * Fmt::kBytes,
                         (near.right - near.left) * Fmt::kBytes);
        PrefetchForWrite(rows.Alpha(v) + near.left, near.right - near.left);
    }
    RunRingPass(near, region, cell, raster, ring);
    uint32_t sample[4];
    GlyphFields<Fmt>::RingSamples(cell.red, cell.green, cell.blue, sample);
    // The form is chosen once per cell, and each row then goes through the same pointer.
    const OutlineSmoothRowRoutine composite_row = OutlineSmoothAlphaRowFor<Fmt>(ActiveSimdLevel());
    for (int v = near.top; v < near.bottom; ++v) {
        // The surface pointers start at near.left and the ring pointers at twice that, so all four
        // stand at the same pixel. Moving one without the others would pair pixels with the wrong
        // codes or mask.
        const OutlineSmoothRow row{rows.Pixels<Fmt>(v) + near.left * Fmt::kBytes,
                                   rows.Alpha(v) + near.left,
                                   ring.At(2 * near.left, 2 * v),
                                   ring.MaskAt(2 * near.left, 2 * v),
                                   ring.stride(),
                                   near.right - near.left,
                                   sample};
        composite_row(row);
    }
}

// The scalar row is instantiated along with the cell routines because its template is declared in
// a header of its own while its definition is in this source file.
#define SORVELT_GLYPH_ALPHA_ROUTINES(Fmt)                                                \
    template void CompositePlainAlpha<Fmt>(const GlyphTarget&, const GlyphCell&,         \
                                           const GlyphRaster&);                          \
    template void CompositeSmoothAlpha<Fmt, 16>(const GlyphTarget&, const GlyphCell&,    \
                                                const GlyphRaster&);                     \
    template void CompositeOutlineAlpha<Fmt>(const GlyphTarget&, const GlyphCell&,       \
                                             const GlyphRaster&, GlyphRing&);            \
    template void CompositeOutlineSmoothAlpha<Fmt>(const GlyphTarget&, const GlyphCell&, \
                                                   const GlyphRaster&, GlyphRing&);      \
    template void OutlineSmoothAlphaRowScalar<Fmt>(const OutlineSmoothRow&);
SORVELT_GLYPH_ALPHA_ROUTINES(Format555)
SORVELT_GLYPH_ALPHA_ROUTINES(Format565)
SORVELT_GLYPH_ALPHA_ROUTINES(Format888)
SORVELT_GLYPH_ALPHA_ROUTINES(Format8888)
#undef SORVELT_GLYPH_ALPHA_ROUTINES
template void CompositeSmoothAlpha<Format888, 8>(const GlyphTarget&, const GlyphCell&,
                                                 const GlyphRaster&);

}  // namespace graphics
