// The SSE2 form of the additive stretch's 8888 row: four sampled source pixels gathered into
// one vector and added to four destination pixels with byte saturation, as the scalar form
// adds each byte.
#include <cstring>

#include "graphics/simd_level.h"
#include "graphics/stretch_add_rows.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("sse2"))) void StretchAddRow8888Sse2(uint8_t* out, const uint8_t* in, int n,
                                                           uint32_t first, uint32_t step) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t sampled[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t px = (first + static_cast<uint32_t>(i + k)) * step;
            std::memcpy(&sampled[k], in + (px >> 16) * 4, 4);
        }
        __m128i* at = reinterpret_cast<__m128i*>(out + i * 4);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sampled));
        _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), s));
    }
    StretchAddRowScalar<Format8888>(out + i * 4, in, n - i, first + static_cast<uint32_t>(i), step);
}

}  // namespace

StretchAddRowFn SelectStretchAddRow8888() {
    return SelectForLevel<StretchAddRowFn>(StretchAddRowScalar<Format8888>, StretchAddRow8888Sse2,
                                           StretchAddRow8888Sse2);
}

#else
StretchAddRowFn SelectStretchAddRow8888() {
    return StretchAddRowScalar<Format8888>;
}
#endif

}  // namespace graphics
