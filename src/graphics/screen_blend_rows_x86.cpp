// Vector forms of the per-frame 8888 rows of the screen blends. Each gives exactly the bytes
// of its scalar form in screen_blend_rows.h.
#include "graphics/screen_blend_rows.h"
#include "graphics/simd_level.h"

namespace graphics {

// TODO(blend vectors): SSE2 and AVX2 forms of the cross-fade, mask-blend and fade rows.
CrossFadeRowFn SelectCrossFadeRowMmx8888() {
    return CrossFadeRowMmxScalar<Format8888>;
}

MaskBlendRowFn SelectMaskBlendRowMmx8888() {
    return MaskBlendRowMmxScalar<4>;
}

FadeRowFn SelectFadeRow8888() {
    return FadeRowScalar<Format8888>;
}

}  // namespace graphics
