// How far a run of bytes stays inside a range: the scan that the mask wipes use to find where
// a run of wholly old or wholly new pixels ends.
#pragma once

#include <cstdint>

namespace graphics {

// The number of leading bytes of bytes[0..n) that lie in low..high (both included).
inline int CountInRangeScalar(const uint8_t* bytes, int n, uint8_t low, uint8_t high) {
    int i = 0;
    while (i < n && bytes[i] >= low && bytes[i] <= high) {
        ++i;
    }
    return i;
}

using CountInRangeFn = int (*)(const uint8_t* bytes, int n, uint8_t low, uint8_t high);
// The count with the widest vector unit in force (the same count as the scalar form).
CountInRangeFn SelectCountInRange();

}  // namespace graphics
