// The vector forms of the glyph rows: the SSE2 ones in the baseline instruction set, the AVX2
// ones compiled for that unit alone and reached only when the processor has it.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "graphics/glyph_fields.h"
#include "graphics/glyph_raster.h"
#include "graphics/glyph_rows.h"
#include "graphics/surface_format.h"

#if defined(__x86_64__)
#define SORVELT_GLYPH_ROW_VECTORS 1
#endif

namespace graphics {

#ifdef SORVELT_GLYPH_ROW_VECTORS
// The helpers are inlined into the rows: their vector arguments never cross a call, so the
// calling convention of wide vectors does not matter (the compiler reports it at the end of
// the file, hence no pop).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace glyph_row_sse2 {
constexpr int kPixels = 8;
#include "graphics/glyph_rows_vector.inc"
}  // namespace glyph_row_sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace glyph_row_avx2 {
constexpr int kPixels = 16;
#include "graphics/glyph_rows_vector.inc"
}  // namespace glyph_row_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

RingRowsRoutine RingRowsFor(SimdLevel level) {
#ifdef SORVELT_GLYPH_ROW_VECTORS
    switch (level) {
        case SimdLevel::kAvx512:
        case SimdLevel::kAvx2:
            return &glyph_row_avx2::RingRowsVector;
        case SimdLevel::kSse2:
            return &glyph_row_sse2::RingRowsVector;
        case SimdLevel::kScalar:
            break;
    }
#else
    (void)level;
#endif
    return &RingRowsScalar;
}

template <class Fmt>
OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor(SimdLevel level) {
#ifdef SORVELT_GLYPH_ROW_VECTORS
    switch (level) {
        case SimdLevel::kAvx512:
        case SimdLevel::kAvx2:
            return &glyph_row_avx2::OutlineSmoothAlphaRow<Fmt>;
        case SimdLevel::kSse2:
            return &glyph_row_sse2::OutlineSmoothAlphaRow<Fmt>;
        case SimdLevel::kScalar:
            break;
    }
#else
    (void)level;
#endif
    return &OutlineSmoothAlphaRowScalar<Fmt>;
}

template OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor<Format555>(SimdLevel);
template OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor<Format565>(SimdLevel);
template OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor<Format888>(SimdLevel);
template OutlineSmoothRowRoutine OutlineSmoothAlphaRowFor<Format8888>(SimdLevel);

}  // namespace graphics
