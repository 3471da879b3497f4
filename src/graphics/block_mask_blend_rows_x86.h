// The vector forms of the 8888 MMX block mask blend row, shared between the translation units
// that build them: the 512-bit form hands its last pixels to the AVX2 one. Both give exactly the
// bytes of BlockMaskBlendRowMmxScalar.
#pragma once

#include <cstdint>

namespace graphics {

void BlockMaskBlendRowMmx8888Avx2(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                  const uint8_t* blocks, int n);
void BlockMaskBlendRowMmx8888Avx512(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                    const uint8_t* blocks, int n);

}  // namespace graphics
