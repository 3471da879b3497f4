// A loaded picture made again from another surface holding it, instead of from its file.
#include <cstring>

#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"

int CDirectDrawSurface::LoadCopyOf(CDirectDrawSurface& source) {
    if (&source == this || !source.surface_ || source.fileName_.empty() ||
        source.format_ == kSurfaceFormatNone) {
        return 1;
    }
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    const CAlphaMap& plane = source.GetAlphaMap();
    auto store = graphics::PixelStore::Make(width, height, source.format_);
    if (!store) {
        return kSurfaceOutOfMemory;
    }
    Release();
    CAlphaMap& alpha = GetAlphaMap();
    alpha.Destroy();
    if (alpha.Create(width, height) != 0) {
        return kSurfaceOutOfMemory;
    }
    AdoptStore(std::move(store), source.placement_);
    std::memcpy(pixels_, source.pixels_, static_cast<size_t>(desc_.pitch) * height);
    if (plane.GetWidth() == width && plane.GetHeight() == height) {
        alpha.SetBits(plane.GetPixels(), static_cast<size_t>(width) * height);
    }
    SetHasAlpha(source.HasAlpha());
    fileName_ = source.fileName_;
    // A rebuild after the display changes reads the picture from where the source's came.
    RegisterLoadedSurface(this, RegisteredReader(&source));
    ClearDirtyRect();
    return 0;
}
