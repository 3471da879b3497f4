/*
 * Fills the degree tables once, so that a polar offset costs only a wrap, two look-ups and two
 * multiplications.
 */
#include "effects/math_table.h"

#include <cmath>

CMathTable::CMathTable() {
    for (int i = 0; i < kAngles; ++i) {
        // Entry 90 is 1.57, so its cosine is about 0.0008, not 0.
        angles_[i] = i * 0.017444444444444446;
        sines_[i] = std::sin(angles_[i]);
        cosines_[i] = std::cos(angles_[i]);
    }
}

int CMathTable::PolarOffset(int degrees, double r, double* x, double* y) const {
    const int d = Wrap(degrees);
    *x = r * sines_[d];
    *y = r * cosines_[d];
    return 1;
}
