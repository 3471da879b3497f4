/*
 * Locks N surfaces for one pixel loop and unlocks them when the object goes. The constructor tries
 * every lock even after one has failed, so IsReady must be asked before Row is used; the surface
 * pointers themselves must not be null.
 */
#include "effects/locked_screens.h"

#include "graphics/direct_draw_surface.h"

template <size_t N>
CLockedScreens<N>::CLockedScreens(const std::array<CDirectDrawSurface*, N>& surfaces, int width,
                                  int height)
    : surfaces_(surfaces) {
    format_ = surfaces_[0]->GetPixelFormat();
    ready_ = graphics::IsPixelFormat(format_);
    for (size_t i = 0; i < N; ++i) {
        CDirectDrawSurface* surface = surfaces_[i];
        pixels_[i] = surface->Lock();
        pitches_[i] = surface->GetPitch();
        ready_ = ready_ && pixels_[i] != nullptr && surface->GetPixelFormat() == format_ &&
                 surface->GetWidth() >= width && surface->GetHeight() >= height;
    }
}

template <size_t N>
CLockedScreens<N>::~CLockedScreens() {
    for (size_t i = 0; i < N; ++i) {
        // Judged by the pointer, not by ready_: a set that is not ready may still hold some locks.
        if (pixels_[i] != nullptr) {
            surfaces_[i]->Unlock();
        }
    }
}

// The bodies live in this source file, so only these sizes link; another N needs its own line
// here.
template class CLockedScreens<2>;
template class CLockedScreens<3>;
template class CLockedScreens<4>;
