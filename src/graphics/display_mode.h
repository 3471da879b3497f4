// What the screen knows of the display: the game's mode size, the desktop size, the main
// window, and whether it runs in full screen. It places the window on the desktop.
#pragma once

#include "core/message_handler.h"

class CDisplayMode : public CMessageHandler {
  public:
    CDisplayMode();
    ~CDisplayMode() override = default;

    // Nothing of the display mode answers a message; the screen adds its own handling.
    int OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }

    // Stores the window and the mode size.
    void Init(WindowHandle window, int width, int height, int fullscreen);
    int IsFullscreen() const { return fullscreen_; }
    // True when a window of the mode size does not fit on the current desktop, so the game
    // runs in full screen only.
    bool DesktopFitsNoWindow() const;
    // Moves the window to the middle of the current desktop, never past its top-left corner.
    void CenterWindow();

  protected:
    int mode_width_ = 0;
    int mode_height_ = 0;
    WindowHandle window_ = nullptr;
    int fullscreen_ = 0;
    int switching_ = 0;
};
