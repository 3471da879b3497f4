// The display device of the process: opens the screen for the main window, classifies the
// screen's pixel layout into the SurfaceFormat every surface adopts, creates surfaces in it
// and rebuilds every registered surface after the display changes.
#pragma once

#include <cstdint>
#include <memory>

#include "core/message_handler.h"
#include "graphics/surface_format.h"
#include "platform/display.h"

class CArcFile;
class CDirectDrawSurface;

class CDirectDrawManager : public CMessageHandler {
  public:
    CDirectDrawManager();
    ~CDirectDrawManager() override;

    int OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }

    // The answer of Init when no screen could be opened (the historic generic failure).
    static constexpr int kOpenFailed = static_cast<int>(0x80004005);

    // Opens the screen of width x height on the window in the layout the platform setting
    // asks for. 0 done; 1 when told to run without a display (no_direct_draw 1); kOpenFailed
    // when no screen could be opened. Any screen held is closed and the registry emptied
    // first.
    int Init(WindowHandle window, int width, int height, int fullscreen, int no_direct_draw);
    // Closes the screen; surfaces keep their pixels.
    void ReleaseDevice();

    // Makes the surface the primary: classifies the screen's layout (the display format and
    // the surface's own), registers it, marks it primary in video memory. 0 done; 1 when the
    // surface has a pixel store already or there is no screen.
    int CreatePrimarySurface(CDirectDrawSurface* surface);
    // CDirectDrawSurface::Create in the display format; registered on 0. Its result.
    int CreateSurface(CDirectDrawSurface* surface, int width, int height, uint32_t memory_caps);
    // CDirectDrawSurface::LoadImage in the display format; on 0 registered with its reader and
    // its dirty rectangle cleared, 0; otherwise 1.
    int CreateSurfaceFromImage(CDirectDrawSurface* surface, const char* name, uint32_t memory_caps,
                               CArcFile* reader);
    // Empties the registry of live surfaces.
    static void ClearSurfaceRegistry();

    SurfaceFormat GetPixelFormatCode() const { return display_format_; }
    void SetPixelFormatCode(SurfaceFormat code) { display_format_ = code; }
    // The screen, or null before Init and without one.
    platform::Display* GetDirectDraw() const { return device_.get(); }

    // 8888, 888, 565 or 555 by bit count and channel masks; 0 for any other layout and when
    // running without a display.
    SurfaceFormat ClassifyPixelFormat(const platform::DisplayPixelFormat& format) const;

    // Rebuilds every registered surface after a display change: the primary is classified
    // anew, a surface with a file name reads its picture again through the reader it was
    // loaded with, any other comes back blank at its size. Nothing in format 0.
    void Reload();
    // After a mode switch: every registered surface that cannot be restored is released and
    // made again the same way. Nothing in format 0.
    void CheckSurfaceLost();

  private:
    int no_direct_draw_ = 0;
    WindowHandle window_ = nullptr;
    SurfaceFormat display_format_ = kSurfaceFormatNone;
    std::unique_ptr<platform::Display> device_;
};

// The process-wide manager.
CDirectDrawManager& GetDirectDrawManager();
