// Rows made of pairs of pixels copied from columns of a source row: the ripples' 2 x 2
// blocks, a row of them at a time.
#pragma once

#include <cstdint>
#include <cstring>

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

}  // namespace graphics
