// A loaded picture made again from another surface holding it, instead of from its file.
#include "graphics/copy_rows.h"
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
    // Row by row: the source's store may have been made with another pitch.
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        graphics::CopyRect<decltype(traits)>(pixels_, desc_.pitch, source.pixels_,
                                             source.desc_.pitch, width, height, false);
    });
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
