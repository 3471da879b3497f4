// One pixel row of the outlined smooth style with the alpha plane: the mask's 8-level cover,
// the four ring samples' average and the source-over composite, for every pixel of the row.
//
// The scalar form is the reference; the vector forms give exactly its bytes and are chosen by
// the active SIMD level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/simd_level.h"

namespace graphics {

// The planes one row reads and writes. Ring codes and mask share one stride; the vector forms
// read up to 2 x 16 bytes past the row's last sample, which GlyphRing's padding allows.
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

// The form of the row for `level`.
template <class Fmt>
OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor(SimdLevel level);

}  // namespace graphics
