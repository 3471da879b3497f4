/*
 * Puts the back buffer on the display once a frame and carries its picture through mode switches.
 * Init must come first, since it creates the surfaces and sizes the record of shown pixels; after
 * that Flip uploads what changed and waits out the frame. Window messages arrive through OnMessage
 * and can switch the mode, reload the display or set present_all_, the flag that makes the next
 * present cover the whole screen. A pixel format of kSurfaceFormatNone turns both presenting and
 * switching off.
 */
#include "graphics/draw.h"

#include <algorithm>
#include <cstdio>

#include "core/engine_host.h"
#include "core/engine_log.h"
#include "core/message_dispatcher.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/surface_format.h"
#include "platform/display.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

// The historic code of a failed copy to the screen, as the log shows it.
constexpr unsigned kPresentFailed = 0x80004005;

// The null answer doubles as a test: OnMessage treats a message as a display change only when it
// gets a name here.
const char* DisplayChangeName(uint32_t message) {
    switch (message) {
        case platform::WM_SYSCOLORCHANGE:
            return "WM_SYSCOLORCHANGE";
        case platform::WM_DEVMODECHANGE:
            return "WM_DEVMODECHANGE";
        case platform::WM_DISPLAYCHANGE:
            return "WM_DISPLAYCHANGE";
        case platform::WM_QUERYNEWPALETTE:
            return "WM_QUERYNEWPALETTE";
        case platform::WM_PALETTEISCHANGING:
            return "WM_PALETTEISCHANGING";
        case platform::WM_PALETTECHANGED:
            return "WM_PALETTECHANGED";
        default:
            return nullptr;
    }
}

}  // namespace

CDraw::CDraw() {
    SetName("CDraw::Flip");
    SetHandler(0, &CDraw::Flip);
    SetHandlerName("CDraw");
}

// The display is closed with the screen, before the window system that it draws on ends.
CDraw::~CDraw() {
    GetDirectDrawManager().ReleaseDevice();
}

int CDraw::Init(WindowHandle window, int width, int height, int fullscreen, uint32_t memory_caps,
                int no_direct_draw, int wide) {
    CDisplayMode::Init(window, width, height, fullscreen);
    wide_requested_ = wide;
    CDirectDrawManager& manager = GetDirectDrawManager();
    // A failure is only logged and the set-up goes on, so the answer of 1 does not tell the caller
    // that a display exists.
    if (manager.Init(window, width, height, fullscreen, no_direct_draw) != 0) {
        GetEngineLog().Printf("DirectDrawManagerの初期化に失敗");
    }
    CMessageDispatcher* dispatcher = core::HostDispatcher();
    if (dispatcher != nullptr) {
        dispatcher->Add(&manager);
    }
    if (manager.CreatePrimarySurface(&primary_) != 0) {
        GetEngineLog().Printf("PrimarySurfaceの作成に失敗");
    }
    const int result = manager.CreateSurface(&back_buffer_, width, height, memory_caps);
    if (result != 0) {
        GetEngineLog().Printf("SecondarySurfaceの作成に失敗");
        char text[64];
        std::snprintf(text, sizeof text, "SecondarySurfaceの作成に失敗%d", result);
        platform::ShowMessageBox(window, text, "", platform::MB_OK);
        // With both format codes at none, Present returns early and Switch only stores its flag;
        // the back buffer is then requested a second time under the new code.
        manager.SetPixelFormatCode(kSurfaceFormatNone);
        primary_.SetPixelFormat(kSurfaceFormatNone);
        manager.CreateSurface(&back_buffer_, width, height, memory_caps);
    }
    back_buffer_.SetBackBuffer(1);
    // A new display starts black.
    shown_.Reset(static_cast<size_t>(back_buffer_.GetPitch()), back_buffer_.GetHeight());
    if (dispatcher != nullptr) {
        dispatcher->Add(this);
    }
    frame_rate_.SetRate(30);
    if (fullscreen != 0) {
        SetFullscreen(1);
    }
    saved_picture_.Create(width, height, 1, 24);
    return 1;
}

int CDraw::Flip() {
    // A nonzero hook skips the upload but not the wait, so the frame pacing stays.
    if (present_hook_ == 0) {
        Present();
    }
    frame_rate_.WaitFrame();
    return 0;
}

void CDraw::Present() {
    platform::Display* display = GetDirectDrawManager().GetDirectDraw();
    if (primary_.GetPixelFormat() == kSurfaceFormatNone || display == nullptr) {
        return;  // nothing to show the picture on
    }
    SurfaceRect dirty;
    back_buffer_.GetDirtyRect(&dirty);
    back_buffer_.ClearDirtyRect();
    // Noted before the size check, so a lost picture is still remembered when that check returns
    // early.
    if (display->TakeContentsLost()) {
        present_all_ = true;
    }
    const platform::Size screen = display->GetSize();
    if (back_buffer_.GetWidth() != screen.width || back_buffer_.GetHeight() != screen.height ||
        back_buffer_.GetPixelFormat() != primary_.GetPixelFormat()) {
        return;
    }
    // The dirty rectangle may reach past the screen: left -10 and right 700 on a screen 640 wide
    // become 0 and 640.
    platform::PixelRect area{std::max(dirty.left, 0), std::max(dirty.top, 0),
                             std::min(dirty.right, screen.width),
                             std::min(dirty.bottom, screen.height)};
    const ptrdiff_t pitch = back_buffer_.GetPitch();
    const int bytes = graphics::BytesPerPixel(back_buffer_.GetPixelFormat());
    if (!shown_.Fits(static_cast<size_t>(pitch), screen.height)) {
        shown_.Reset(static_cast<size_t>(pitch), screen.height);
        present_all_ = true;
    }
    if (present_all_) {
        area = {0, 0, screen.width, screen.height};
    }
    bool uploaded = true;
    if (area.left < area.right && area.top < area.bottom) {  // else a clean frame
        const uint8_t* pixels = back_buffer_.ReadPixels();
        uploaded = pixels != nullptr;
        // When everything must go out, the record no longer vouches for what the display holds, so
        // the comparison is skipped.
        if (uploaded && !present_all_) {
            // Rows drawn again with the pixels they had are on the screen already.
            area = shown_.Changes(pixels, pitch, bytes, area);
        }
        if (uploaded && area.left < area.right && area.top < area.bottom) {
            uploaded = display->Upload(pixels, pitch, area);
            if (uploaded) {
                // Recorded only after a successful upload; otherwise later frames would take rows
                // for shown that never arrived.
                shown_.Remember(pixels, pitch, bytes, area);
            }
        }
        back_buffer_.Unlock();
    }
    // A clean frame still presents the display, while a failed upload skips that call. Either
    // failure leaves present_all_ set, so the next frame sends everything again.
    const bool shown = uploaded && display->Present();
    present_all_ = !shown;
    if (!shown) {
        GetEngineLog().Printf("flip DDERR_GENERIC");
        GetEngineLog().Printf("Flip %x", kPresentFailed);
    }
}

int CDraw::SetFullscreen(int flag) {
    Switch(flag, false);
    return 0;
}

void CDraw::Switch(int flag, bool leave_for_good) {
    CDirectDrawManager& manager = GetDirectDrawManager();
    platform::Display* display = manager.GetDirectDraw();
    fullscreen_ = flag;
    if (manager.GetPixelFormatCode() == kSurfaceFormatNone || display == nullptr) {
        return;  // no screen to switch: only the flag is kept
    }
    // While this is set, OnDisplayChange only logs, so a display message that arrives during the
    // switch does not reload the display.
    switching_ = 1;
    // Keep the picture across the switch.
    CDirectDrawSurface kept;
    kept.CreateCompatible(back_buffer_.GetWidth(), back_buffer_.GetHeight(), kSurfaceSystemMemory);
    kept.Blt(0, 0, back_buffer_.GetWidth(), back_buffer_.GetHeight(), &back_buffer_, 0, 0, 0);
    if (flag != 0) {
        GetEngineLog().Printf("setdisplaymode fullscreen");
    }
    display->SetFullscreen(flag != 0);
    manager.CheckSurfaceLost();
    back_buffer_.Blt(0, 0, kept.GetWidth(), kept.GetHeight(), &kept, 0, 0, 0);
    present_all_ = true;
    switching_ = 0;
    if (flag == 0) {
        CenterWindow();
        if (!leave_for_good && DesktopFitsNoWindow()) {
            // This goes one level deep at most, because a call with flag 1 skips this block.
            Switch(1, false);
        }
    }
}

void CDraw::LeaveFullscreen() {
    // The guard makes a second call do nothing: when WM_DESTROY follows a deactivation, the switch
    // is not repeated.
    if (fullscreen_ != 0) {
        Switch(0, true);
    }
}

void CDraw::OnDeactivate() {
    // Saved before the switch; OnDisplayChange copies this picture into the back buffer after a
    // reload.
    saved_picture_.CopyFromSurface(back_buffer_);
    LeaveFullscreen();
}

void CDraw::OnDisplayChange(const char* message_name) {
    GetEngineLog().Printf("CDraw::WndProcに");
    GetEngineLog().Printf("%s", message_name);
    GetEngineLog().Printf("が来たよ");
    if (switching_ != 0) {
        return;
    }
    GetDirectDrawManager().Reload();
    back_buffer_.CopyFromDIB(saved_picture_);
}

int CDraw::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    CDisplayMode::OnMessage(window, message, wparam, lparam);
    if (message == platform::WM_DESTROY) {
        // Comes before the registry is cleared, because the switch still copies between surfaces
        // and checks them for loss.
        LeaveFullscreen();
        CDirectDrawManager::ClearSurfaceRegistry();
    } else if (const char* name = DisplayChangeName(message)) {
        OnDisplayChange(name);
    } else if (message == platform::WM_ACTIVATEAPP && wparam == 0) {
        OnDeactivate();
    } else if (message == platform::WM_PAINT) {
        // The window lost what it showed: the back buffer's repaint goes out whole.
        present_all_ = true;
    }
    return 0;
}
