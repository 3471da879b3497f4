/*
 * Tests whether a window of the mode size fits the desktop and moves the window to its middle,
 * reading the desktop size afresh on each call.
 */
#include "graphics/display_mode.h"

#include <algorithm>

#include "platform/window.h"

CDisplayMode::CDisplayMode() {
    SetHandlerName("CDisplayMode");
}

void CDisplayMode::Init(WindowHandle window, int width, int height, int fullscreen) {
    window_ = window;
    mode_width_ = width;
    mode_height_ = height;
    fullscreen_ = fullscreen;
}

bool CDisplayMode::DesktopFitsNoWindow() const {
    if (window_ == nullptr) {
        return false;
    }
    const platform::Size desktop = window_->System().GetScreenSize();
    // An equal size counts as not fitting: mode 800 x 600 on a 1024 x 600 desktop answers true.
    return desktop.width <= mode_width_ || desktop.height <= mode_height_;
}

void CDisplayMode::CenterWindow() {
    if (window_ == nullptr) {
        return;
    }
    const platform::Size desktop = window_->System().GetScreenSize();
    const platform::Size size = window_->GetClientSize();
    window_->SetPosition(std::max(0, (desktop.width - size.width) / 2),
                         std::max(0, (desktop.height - size.height) / 2));
}
