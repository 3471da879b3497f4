// The process-wide registry of live surfaces, so that all of them can be rebuilt after the
// display changes. It never holds a surface twice; new entries go to the end. Beside each
// surface it keeps the archive reader its picture was read through, so a rebuild reads the
// picture from where it came.
#pragma once

#include <vector>

class CArcFile;
class CDirectDrawSurface;

struct SurfaceRegistryEntry {
    CDirectDrawSurface* surface = nullptr;
    CArcFile* reader = nullptr;  // null: read from the work folder, or no picture
};

// Appends the surface unless it is listed already.
void RegisterSurface(CDirectDrawSurface* surface);
// The same for a surface just loaded from a picture; a listed surface takes the new reader.
void RegisterLoadedSurface(CDirectDrawSurface* surface, CArcFile* reader);
// Removes every entry of the surface; nothing when it is not listed.
void UnregisterSurface(CDirectDrawSurface* surface);

bool IsSurfaceRegistered(const CDirectDrawSurface* surface);
// The reader the surface's picture was read through; null when none or not listed.
CArcFile* RegisteredReader(const CDirectDrawSurface* surface);
int GetSurfaceRegistryCount();
// A copy of the entries in order, for walks that rebuild surfaces (which changes the registry).
std::vector<SurfaceRegistryEntry> SnapshotSurfaceRegistry();
void ClearSurfaceRegistry();
