// The vector forms of the 8888 MMX mask blend row, shared between the translation units that
// build them: the 512-bit form hands its last pixels to the AVX2 one. Both give exactly the
// bytes of MaskBlendRowMmxScalar<4>.
#pragma once

#include <cstdint>

namespace graphics {

void MaskBlendRowMmx8888Avx2(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* map,
                             int n);
void MaskBlendRowMmx8888Avx512(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* map,
                               int n);

}  // namespace graphics
