/*
 * Keeps the display device, the one pixel format shared by the surfaces made here, and the
 * rebuilding of those surfaces. Init leaves display_format_ at none; CreatePrimarySurface then
 * classifies the device's layout, so it belongs between Init and the creation of other surfaces,
 * which otherwise become format-0 pictures. Successful creations enter the surface registry, and
 * Reload and CheckSurfaceLost walk a snapshot of it to make the pixels again.
 */
#include "graphics/direct_draw_manager.h"

#include <string>

#include "core/engine_log.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"

namespace {

// What a registered surface needs to be made again.
struct RebuildNote {
    int width;
    int height;
    std::string name;
    uint32_t placement;
    CArcFile* reader;
};

// Take the note before releasing: Release clears the file name, and the name here is a copy that
// survives it.
RebuildNote NoteForRebuild(const CDirectDrawSurface& surface, CArcFile* reader) {
    return {surface.GetWidth(), surface.GetHeight(), surface.GetFileName(), surface.GetMemoryCaps(),
            reader};
}

}  // namespace

CDirectDrawManager::CDirectDrawManager() {
    SetHandlerName("CDirectDrawManager");
}

CDirectDrawManager::~CDirectDrawManager() = default;

int CDirectDrawManager::Init(WindowHandle window, int width, int height, int /*fullscreen*/,
                             int no_direct_draw) {
    GetEngineLog().Printf("CDirectDrawManager::Init()");
    ReleaseDevice();
    ::ClearSurfaceRegistry();
    display_format_ = kSurfaceFormatNone;
    // Only exactly 1 turns the display off; a 2, for example, still opens one.
    no_direct_draw_ = no_direct_draw == 1 ? 1 : 0;
    if (no_direct_draw_ != 0) {
        return 1;
    }
    if (window != nullptr) {
        device_ =
            platform::CreateDisplay(*window, {width, height}, platform::RequestedDisplayLayout());
    }
    // A null window skips CreateDisplay and ends here too, since ReleaseDevice has already emptied
    // device_.
    const int result = device_ != nullptr ? 0 : kOpenFailed;
    GetEngineLog().Printf("DirectDrawCreate = %d", result);
    if (result != 0) {
        return result;
    }
    window_ = window;
    return 0;
}

// display_format_ is left alone, so surfaces can still be created and rebuilt in the last format.
void CDirectDrawManager::ReleaseDevice() {
    device_.reset();
}

int CDirectDrawManager::CreatePrimarySurface(CDirectDrawSurface* surface) {
    // A primary being rebuilt must lose its store first, or this check turns it away.
    if (surface == nullptr || surface->GetSurface() != nullptr || device_ == nullptr) {
        return 1;
    }
    display_format_ = ClassifyPixelFormat(device_->GetPixelFormat());
    surface->SetPixelFormat(display_format_);
    RegisterSurface(surface);
    surface->SetPrimary(1);
    surface->SetMemoryCaps(kSurfaceVideoMemory);
    return 0;
}

int CDirectDrawManager::CreateSurface(CDirectDrawSurface* surface, int width, int height,
                                      uint32_t memory_caps) {
    const int result = surface->Create(width, height, memory_caps, display_format_);
    if (result == 0) {
        RegisterSurface(surface);
    }
    return result;
}

int CDirectDrawManager::CreateSurfaceFromImage(CDirectDrawSurface* surface, const char* name,
                                               uint32_t memory_caps, CArcFile* reader) {
    if (surface->LoadImage(name, memory_caps, display_format_, reader) != 0) {
        return 1;
    }
    RegisterLoadedSurface(surface, reader);
    // LoadImage cleans the rectangle itself except in format 0, where it returns straight after
    // reading the file.
    surface->ClearDirtyRect();
    return 0;
}

// The leading :: picks the free function; without it the method would call itself for ever.
void CDirectDrawManager::ClearSurfaceRegistry() {
    ::ClearSurfaceRegistry();
}

SurfaceFormat CDirectDrawManager::ClassifyPixelFormat(
    const platform::DisplayPixelFormat& format) const {
    if (no_direct_draw_ != 0) {
        return kSurfaceFormatNone;
    }
    struct Row {
        int bits;
        uint32_t red, green, blue;
        SurfaceFormat code;
    };
    static constexpr Row kTable[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, kSurfaceFormat8888},
        {24, 0xFF0000, 0xFF00, 0xFF, kSurfaceFormat888},
        {16, 0xF800, 0x7E0, 0x1F, kSurfaceFormat565},
        {16, 0x7C00, 0x3E0, 0x1F, kSurfaceFormat555},
    };
    // Bit count and all three masks must match, as depth alone is not enough: 16 bits with green
    // 0x7E0 is 565, with green 0x3E0 it is 555.
    for (const Row& row : kTable) {
        if (format.bit_count == row.bits && format.red_mask == row.red &&
            format.green_mask == row.green && format.blue_mask == row.blue) {
            return row.code;
        }
    }
    return kSurfaceFormatNone;
}

void CDirectDrawManager::Reload() {
    if (display_format_ == kSurfaceFormatNone) {
        return;
    }
    GetEngineLog().Printf("CDirectDrawManager::Reload");
    // The snapshot keeps the loop steady while rebuilds change the registry. Its pointers may be
    // stale, so each is looked up before it is dereferenced.
    for (const SurfaceRegistryEntry& entry : SnapshotSurfaceRegistry()) {
        CDirectDrawSurface* surface = entry.surface;
        if (!IsSurfaceRegistered(surface)) {
            continue;  // released by an earlier rebuild
        }
        if (surface->IsPrimary()) {
            surface->ReleaseSurface();
            // This renews display_format_, and the surfaces later in the snapshot are made in the
            // new format.
            CreatePrimarySurface(surface);
            continue;
        }
        const RebuildNote note = NoteForRebuild(*surface, entry.reader);
        // LoadImage and Create refuse a surface that still has a store. The registry entry stays,
        // so a surface whose rebuild fails is met again by the next pass.
        surface->ReleaseSurface();
        if (!note.name.empty()) {
            CreateSurfaceFromImage(surface, note.name.c_str(), note.placement, note.reader);
        } else if (surface->Create(note.width, note.height, note.placement, display_format_) == 0) {
            RegisterSurface(surface);
        }
    }
}

void CDirectDrawManager::CheckSurfaceLost() {
    if (display_format_ == kSurfaceFormatNone) {
        return;
    }
    GetEngineLog().Printf("check surface lost");
    for (const SurfaceRegistryEntry& entry : SnapshotSurfaceRegistry()) {
        CDirectDrawSurface* surface = entry.surface;
        if (!IsSurfaceRegistered(surface) || surface->Restore() == 0) {
            continue;
        }
        const RebuildNote note = NoteForRebuild(*surface, entry.reader);
        // Unlike ReleaseSurface this also leaves the registry and drops the alpha plane, so each
        // branch below has to register the surface again; one that fails stays out.
        surface->Release();
        if (surface->IsPrimary()) {
            CreatePrimarySurface(surface);
        } else if (!note.name.empty()) {
            // The picture comes back in system memory whatever placement the note holds, whereas
            // Reload keeps the placement.
            CreateSurfaceFromImage(surface, note.name.c_str(), kSurfaceSystemMemory, note.reader);
        } else if (surface->Create(note.width, note.height, note.placement, display_format_) == 0) {
            RegisterSurface(surface);
        }
    }
}

CDirectDrawManager& GetDirectDrawManager() {
    static CDirectDrawManager manager;
    return manager;
}
