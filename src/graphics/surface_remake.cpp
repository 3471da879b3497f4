// Making a surface again at the size it has: the store is kept when a release and a new
// creation would only have given back the same memory, which spares the allocation and the
// first touch of every page of a screen-sized picture.
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"

bool CDirectDrawSurface::CanKeepStore(int width, int height, uint32_t placement,
                                      SurfaceFormat format, bool registered) {
    const CAlphaMap& plane = GetAlphaMap();
    return format != kSurfaceFormatNone && surface_ && format_ == format && GetWidth() == width &&
           GetHeight() == height && placement_ == placement && fileName_.empty() &&
           IsSurfaceRegistered(this) == registered && !plane.IsEmpty() &&
           plane.GetWidth() == width && plane.GetHeight() == height;
}

void CDirectDrawSurface::KeepStore() {
    NoteWrittenEverywhere();
    GetAlphaMap().Fill(0);
    ClearDirtyRect();
}

int CDirectDrawSurface::Remake(int width, int height, uint32_t placement, SurfaceFormat format) {
    if (CanKeepStore(width, height, placement, format, false)) {
        KeepStore();
        return 0;
    }
    Release();
    return Create(width, height, placement, format);
}

int CDirectDrawSurface::RemakeCompatible(int width, int height, uint32_t placement) {
    if (CanKeepStore(width, height, placement, GetDirectDrawManager().GetPixelFormatCode(), true)) {
        KeepStore();
        return 0;
    }
    Release();
    return CreateCompatible(width, height, placement);
}
