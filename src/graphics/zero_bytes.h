// Whether a run of bytes is all 0: the rain's look at each row of the alpha plane, to learn
// on which rows a point can be blocked.
#pragma once

#include <cstdint>

namespace graphics {

inline bool AllZeroScalar(const uint8_t* bytes, int n) {
    uint8_t any = 0;
    for (int i = 0; i < n; ++i) {
        any |= bytes[i];
    }
    return any == 0;
}

using AllZeroFn = bool (*)(const uint8_t* bytes, int n);
// The test with the widest vector unit in force (the same answer as the scalar form).
AllZeroFn SelectAllZero();

}  // namespace graphics
