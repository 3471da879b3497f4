// The SSE2 form of the in-range count: sixteen bytes tested at once. A byte b lies in
// low..high when b - low, taken modulo 256, is at most high - low.
#include "graphics/byte_runs.h"
#include "graphics/simd_level.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("sse2"))) int CountInRangeSse2(const uint8_t* bytes, int n, uint8_t low,
                                                     uint8_t high) {
    if (low > high) {
        return 0;
    }
    const __m128i offset = _mm_set1_epi8(static_cast<char>(low));
    const __m128i span = _mm_set1_epi8(static_cast<char>(high - low));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)), offset);
        const int inside = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, span), span));
        if (inside != 0xFFFF) {
            return i + __builtin_ctz(~inside);
        }
    }
    return i + CountInRangeScalar(bytes + i, n - i, low, high);
}

}  // namespace

CountInRangeFn SelectCountInRange() {
    return SelectForLevel<CountInRangeFn>(CountInRangeScalar, CountInRangeSse2, CountInRangeSse2);
}

#else
CountInRangeFn SelectCountInRange() {
    return CountInRangeScalar;
}
#endif

}  // namespace graphics
