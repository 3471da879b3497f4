/*
 * Keeps surface and reader pairs in one process-wide vector, reached through Entries(). Both
 * register functions look a surface up with Find before appending, which keeps the entries unique.
 * Pointers are stored and compared here but never followed, so a surface must be unregistered
 * before it is destroyed, or its entry dangles.
 */
#include "graphics/surface_registry.h"

#include <algorithm>

namespace {

// Never destroyed: surfaces that outlive every other object at exit still unregister safely.
std::vector<SurfaceRegistryEntry>& Entries() {
    static auto* entries = new std::vector<SurfaceRegistryEntry>;
    return *entries;
}

// The result points into the vector, so an append or erase can invalidate it; use it at once.
SurfaceRegistryEntry* Find(const CDirectDrawSurface* surface) {
    auto& entries = Entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.surface == surface; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void RegisterSurface(CDirectDrawSurface* surface) {
    // A surface already listed keeps the reader it has.
    if (surface != nullptr && Find(surface) == nullptr) {
        Entries().push_back({surface, nullptr});
    }
}

void RegisterLoadedSurface(CDirectDrawSurface* surface, CArcFile* reader) {
    if (surface == nullptr) {
        return;
    }
    if (SurfaceRegistryEntry* entry = Find(surface)) {
        // Only the reader changes; the entry keeps its place in the order.
        entry->reader = reader;
        return;
    }
    Entries().push_back({surface, reader});
}

void UnregisterSurface(CDirectDrawSurface* surface) {
    std::erase_if(Entries(), [&](const auto& e) { return e.surface == surface; });
}

bool IsSurfaceRegistered(const CDirectDrawSurface* surface) {
    return Find(surface) != nullptr;
}

CArcFile* RegisteredReader(const CDirectDrawSurface* surface) {
    const SurfaceRegistryEntry* entry = Find(surface);
    return entry != nullptr ? entry->reader : nullptr;
}

int GetSurfaceRegistryCount() {
    return static_cast<int>(Entries().size());
}

std::vector<SurfaceRegistryEntry> SnapshotSurfaceRegistry() {
    return Entries();
}

void ClearSurfaceRegistry() {
    Entries().clear();
}
