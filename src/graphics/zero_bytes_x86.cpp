// The vector forms of the all-zero test: the bytes are ORed together a vector at a time,
// four vectors to a step, and looked at once at the end (a row is short enough that stopping
// early gains nothing).
#include "graphics/simd_level.h"
#include "graphics/zero_bytes.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

__attribute__((target("sse2"))) bool AllZeroSse2(const uint8_t* bytes, int n) {
    __m128i any = _mm_setzero_si128();
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(bytes + i);
        any = _mm_or_si128(
            any, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                              _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3))));
    }
    for (; i + 16 <= n; i += 16) {
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF &&
           AllZeroScalar(bytes + i, n - i);
}

__attribute__((target("avx2"))) bool AllZeroAvx2(const uint8_t* bytes, int n) {
    __m256i any = _mm256_setzero_si256();
    int i = 0;
    for (; i + 128 <= n; i += 128) {
        const auto* at = reinterpret_cast<const __m256i*>(bytes + i);
        any = _mm256_or_si256(
            any, _mm256_or_si256(
                     _mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                     _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3))));
    }
    for (; i + 32 <= n; i += 32) {
        any = _mm256_or_si256(any, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i)));
    }
    return _mm256_testz_si256(any, any) && AllZeroScalar(bytes + i, n - i);
}

}  // namespace

AllZeroFn SelectAllZero() {
    return SelectForLevel<AllZeroFn>(AllZeroScalar, AllZeroSse2, AllZeroAvx2);
}

#else
AllZeroFn SelectAllZero() {
    return AllZeroScalar;
}
#endif

}  // namespace graphics
