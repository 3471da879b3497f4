// The surface operations that take the display's format and enter the registry.
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"

int CDirectDrawSurface::CreateCompatible(int width, int height, uint32_t placement) {
    if (Create(width, height, placement, GetDirectDrawManager().GetPixelFormatCode()) != 0) {
        return 1;
    }
    RegisterSurface(this);
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::Load(const char* name, CArcFile* reader) {
    return GetDirectDrawManager().CreateSurfaceFromImage(this, name, kSurfaceSystemMemory, reader);
}
