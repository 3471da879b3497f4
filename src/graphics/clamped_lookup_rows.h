// A row of values looked up in a table of kClampedLookUpSize entries by a map value plus a
// progress, the sum brought into the table's range by one of two rules: the block values of
// the ring and angle wipes.
#pragma once

#include <cstdint>

namespace graphics {

constexpr int kClampedLookUpSize = 1024;

enum class OutOfRange {
    kLast,       // a sum outside the table counts as its last entry
    kNearerEnd,  // a sum outside the table is held at its nearer end
};

// The entry that map + b reads.
inline int ClampedIndex(OutOfRange rule, int map, int b) {
    constexpr int kLast = kClampedLookUpSize - 1;
    const int e = map + b;
    if (rule == OutOfRange::kLast) {
        return e < 0 || e > kLast ? kLast : e;
    }
    return e <= 0 ? 0 : e > kLast ? kLast : e;
}

// out[k] := table[ClampedIndex(rule, map[k], b)] for k < n; b lies in -1024..1024.
inline void ClampedLookUpRowScalar(uint8_t* out, const int16_t* map, int n, int b, OutOfRange rule,
                                   const uint8_t* table) {
    for (int k = 0; k < n; ++k) {
        out[k] = table[ClampedIndex(rule, map[k], b)];
    }
}

using ClampedLookUpRowFn = void (*)(uint8_t* out, const int16_t* map, int n, int b, OutOfRange rule,
                                    const uint8_t* table);
// The form of the widest vector unit in force; its table holds kClampedLookUpSize bytes.
ClampedLookUpRowFn SelectClampedLookUpRow();

}  // namespace graphics
