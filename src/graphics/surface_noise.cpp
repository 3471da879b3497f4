// Grey noise: a linear congruential generator, one value for each pair of pixels.
#include "graphics/surface_noise.h"

#include "core/engine_log.h"
#include "graphics/direct_draw_surface.h"

namespace graphics {
namespace {

uint32_t& NoiseSlot() {
    static uint32_t state = 1;
    return state;
}

}  // namespace

uint32_t GetNoiseState() {
    return NoiseSlot();
}

void SetNoiseState(uint32_t state) {
    NoiseSlot() = state;
}

}  // namespace graphics

int CDirectDrawSurface::Noise(int x, int y, int w, int h) {
    if (format_ == kSurfaceFormatNone) {
        return 0;
    }
    BltRect r = graphics::MakeFillRect(x, y, w, h, GetWidth(), GetHeight());
    // A rectangle clipped away entirely returns before the state is read, so it uses up no values.
    if (!ClipBlt(r)) {
        return 0;
    }
    const graphics::PixelView view = LockView();
    if (!view.pixels) {
        return 1;
    }
    const bool known = graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        // The steps run on a local copy; the shared state changes only at the write-back after the
        // last row.
        uint32_t state = graphics::GetNoiseState();
        for (int j = 0; j < r.outH; ++j) {
            uint8_t* row = view.At(r.outDstX, r.outDstY + j);
            // A row narrower than two pixels has no pair and takes no step.
            for (int pair = 0; pair < r.outW / 2; ++pair) {
                // Unsigned arithmetic wraps modulo 2^32. From state 1 the first step gives
                // 1103527590; shifted right by 16 that is 16838, whose low byte makes the grey
                // 198.
                state = state * 1103515245u + 12345u;
                const auto v = static_cast<uint8_t>(state >> 16);
                const typename F::Pixel grey = F::Pack(v, v, v);
                F::Store(row + pair * 2 * F::kBytes, grey);
                // At an odd width the last column keeps its pixels: width 5 writes pixels 0 to 3.
                F::Store(row + (pair * 2 + 1) * F::kBytes, grey);
            }
        }
        graphics::SetNoiseState(state);
    });
    if (!known) {
        // An unknown format is only logged; the surface is still unlocked and 0 returned.
        GetEngineLog().Printf("CDirectDrawSurface::Noiseで謎のピクセルフォーマットが… %d",
                              static_cast<int>(format_));
    }
    Unlock();
    return 0;
}
