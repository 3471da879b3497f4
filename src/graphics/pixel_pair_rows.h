// Rows made of pairs of pixels copied from columns of a source row: the ripples' 2 x 2
// blocks, a row of them at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/blend_tables.h"

namespace graphics {

// out's pixels 2k and 2k + 1 := source's pixels columns[k] and columns[k] + 1, for k < pairs.
template <int kBytes>
void CopyPixelPairsRow(uint8_t* out, const uint8_t* source, const int32_t* columns, int pairs) {
    for (int k = 0; k < pairs; ++k) {
        std::memcpy(out + static_cast<size_t>(k) * 2 * kBytes,
                    source + static_cast<size_t>(columns[k]) * kBytes, 2 * kBytes);
    }
}

// A ripple's wave has kWaveSize steps, and a block's distance from the centre only ever lands
// on every (kWaveSize / kWaveKeys)th of them: each block carries the key of its point (below
// kWaveKeys), and a frame makes the shift of each key once.
constexpr int kWaveSize = 1024;
constexpr int kWaveKeys = 32;

// columns[k] := 2k + shifts[keys[k]], held to 0..last: the column of the source each pair of a
// ripple's row reads. Pairs first to pairs - 1.
inline void ShiftedColumnsFrom(int first, int32_t* columns, const uint8_t* keys, int pairs,
                               const int8_t* shifts, int last) {
    for (int k = first; k < pairs; ++k) {
        const int sx = 2 * k + shifts[keys[k]];
        columns[k] = sx < 0 ? 0 : sx > last ? last : sx;
    }
}
inline void ShiftedColumnsScalar(int32_t* columns, const uint8_t* keys, int pairs,
                                 const int8_t* shifts, int last) {
    ShiftedColumnsFrom(0, columns, keys, pairs, shifts, last);
}

using ShiftedColumnsFn = void (*)(int32_t* columns, const uint8_t* keys, int pairs,
                                  const int8_t* shifts, int last);
ShiftedColumnsFn SelectShiftedColumns();

using CopyPixelPairsRowFn = void (*)(uint8_t* out, const uint8_t* source, const int32_t* columns,
                                     int pairs);
// The 8888 form of the widest vector unit in force.
CopyPixelPairsRowFn SelectCopyPixelPairsRow8888();

// out's pixels 2k and 2k + 1 := a's pixels columns[k] and columns[k] + 1 mixed toward b's by
// level g, every byte ((255 - g) * a + g * b) >> 8: the pairs of the MMX cross-fade of two
// 8888 rows of even width, picked without making the whole mix first (the level is the same
// for every byte, so mixing then picking and picking then mixing agree).
inline void MixPixelPairsRow8888Scalar(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                       const int32_t* columns, int pairs, int g) {
    for (int k = 0; k < pairs; ++k) {
        const size_t from = static_cast<size_t>(columns[k]) * 4;
        for (size_t i = 0; i < 8; ++i) {
            out[static_cast<size_t>(k) * 8 + i] =
                MmxBlend(a[from + i], b[from + i], static_cast<uint8_t>(g));
        }
    }
}

using MixPixelPairsRowFn = void (*)(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                    const int32_t* columns, int pairs, int g);
MixPixelPairsRowFn SelectMixPixelPairsRow8888();

}  // namespace graphics
