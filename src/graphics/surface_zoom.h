// The bilinear sampler of the zooms.
#pragma once

#include <cstdint>

namespace graphics {

// P(P(a, 255 - fx) + P(b, fx), 255 - fy) + P(P(c, 255 - fx) + P(d, fx), fy), with
// P(x, w) = floor(x * w / 255) from the product table; a, b, c, d the top-left, top-right,
// bottom-left and bottom-right bytes, fx and fy the 8-bit fractions.
uint8_t SampleBilinear(int fx, int fy, uint8_t a, uint8_t b, uint8_t c, uint8_t d);

}  // namespace graphics
