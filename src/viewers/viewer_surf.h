// The surface viewer: the registries of the picture objects of the game's image and zoom
// layers and of its named work surfaces.
#pragma once

#include <cstdint>

#include "viewers/debug_viewer.h"

class CDirectDrawSurface;
class CObjectSurface;

class CViewerSurf : public CDebugViewer {
  public:
    static constexpr int kMaxEntries = 100;
    static constexpr int kNameSize = 260;

    CViewerSurf() : CDebugViewer("CViewerSurf", "CViewerSurf::【サーフェイスビュア】") {}

    int ClearObjects();
    // 0 once 100 objects are registered, else 1.
    int AddObject(CObjectSurface* object);
    int ClearSurfaces();
    // 0 once 100 surfaces are registered, else 1; the name is kept in at most 259 bytes.
    int AddSurface(CDirectDrawSurface* surface, const char* name);

    int GetObjectCount() const { return object_count_; }
    CObjectSurface* GetObject(int i) const;
    int GetSurfaceCount() const { return surface_count_; }
    CDirectDrawSurface* GetSurface(int i) const;
    const char* GetSurfaceName(int i) const;

  private:
    int32_t object_count_ = 0;
    CObjectSurface* objects_[kMaxEntries] = {};
    int32_t surface_count_ = 0;
    CDirectDrawSurface* surfaces_[kMaxEntries] = {};
    char names_[kMaxEntries][kNameSize] = {};
};
