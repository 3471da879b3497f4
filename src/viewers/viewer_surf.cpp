/*
 * Keeps two separate registries, objects and named surfaces, each filled from slot 0 up to 100
 * entries and emptied only as a whole. The pointers are stored without ownership: clearing forgets
 * them and deletes nothing.
 */
#include "viewers/viewer_surf.h"

#include <cstring>

#include "core/sjis_text.h"

int CViewerSurf::ClearObjects() {
    object_count_ = 0;
    std::memset(objects_, 0, sizeof objects_);
    return 1;
}

int CViewerSurf::AddObject(CObjectSurface* object) {
    if (object_count_ >= kMaxEntries) {
        return 0;
    }
    objects_[object_count_++] = object;
    return 1;
}

int CViewerSurf::ClearSurfaces() {
    surface_count_ = 0;
    std::memset(surfaces_, 0, sizeof surfaces_);
    std::memset(names_, 0, sizeof names_);
    return 1;
}

int CViewerSurf::AddSurface(CDirectDrawSurface* surface, const char* name) {
    if (surface_count_ >= kMaxEntries) {
        return 0;
    }
    // Pointer and name share one index, so both are written before the count makes the slot
    // visible to the getters.
    surfaces_[surface_count_] = surface;
    core::CopyText(name != nullptr ? name : "", names_[surface_count_], kNameSize);
    ++surface_count_;
    return 1;
}

CObjectSurface* CViewerSurf::GetObject(int i) const {
    return i >= 0 && i < object_count_ ? objects_[i] : nullptr;
}

CDirectDrawSurface* CViewerSurf::GetSurface(int i) const {
    return i >= 0 && i < surface_count_ ? surfaces_[i] : nullptr;
}

const char* CViewerSurf::GetSurfaceName(int i) const {
    return i >= 0 && i < surface_count_ ? names_[i] : "";
}
