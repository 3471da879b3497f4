// Surfaces locked together for a transition's own pixel loop: each in the same pixel format
// and at least the screen's size, or none of them is handed out, so the loop never reads or
// writes past a surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/surface_format.h"

class CDirectDrawSurface;

template <size_t N>
class CLockedScreens {
  public:
    CLockedScreens(const std::array<CDirectDrawSurface*, N>& surfaces, int width, int height);
    ~CLockedScreens();
    CLockedScreens(const CLockedScreens&) = delete;
    CLockedScreens& operator=(const CLockedScreens&) = delete;

    // Whether every surface is locked, large enough and of the first one's format.
    bool IsReady() const { return ready_; }
    SurfaceFormat GetFormat() const { return format_; }
    uint8_t* Row(size_t surface, int y) const {
        return pixels_[surface] + static_cast<ptrdiff_t>(y) * pitches_[surface];
    }

  private:
    std::array<CDirectDrawSurface*, N> surfaces_;
    std::array<uint8_t*, N> pixels_{};
    std::array<int, N> pitches_{};
    SurfaceFormat format_ = kSurfaceFormatNone;
    bool ready_ = false;
};
