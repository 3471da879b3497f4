// The row forms of the glyph work that runs per sample or per pixel: the sample rows of the
// ring pass, and one pixel row of the outlined smooth style with the alpha plane (the mask's
// 8-level cover, the four ring samples' average and the source-over composite).
//
// Each has a scalar form, the reference, and vector forms that give exactly its bytes; the
// active SIMD level chooses among them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/simd_level.h"

namespace graphics {

// Ring codes and mask of the samples first .. end - 1 of `rows` raster rows. Each raster row
// is read two samples either side, and two rows up and down; the pointers are at sample 0 of
// the first row.
struct RingRows {
    const uint8_t* raster;
    ptrdiff_t raster_stride;
    uint8_t* codes;
    uint8_t* mask;
    ptrdiff_t stride;  // of codes and mask
    int first;
    int end;
    int rows;
};

using RingRowsRoutine = void (*)(const RingRows& rows);

void RingRowsScalar(const RingRows& rows);
RingRowsRoutine RingRowsFor(SimdLevel level);

// The planes one outlined smooth row reads and writes. Ring codes and mask share one stride;
// the vector forms read up to 2 x 16 bytes past the row's last sample, which GlyphRing's
// padding allows.
struct OutlineSmoothRow {
    uint8_t* pixels;          // the row's first pixel
    uint8_t* alpha;           // its alpha byte
    const uint8_t* codes;     // ring code of the first pixel's first sample (row 2v)
    const uint8_t* mask;      // mask of the same sample
    ptrdiff_t stride;         // from one sample row of codes or mask to the next
    int count;                // pixels in the row
    const uint32_t* samples;  // ring samples by code, as GlyphFields::RingSamples gives them
};

using OutlineSmoothRowRoutine = void (*)(const OutlineSmoothRow& row);

template <class Fmt>
void OutlineSmoothAlphaRowScalar(const OutlineSmoothRow& row);
template <class Fmt>
OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor(SimdLevel level);

}  // namespace graphics
