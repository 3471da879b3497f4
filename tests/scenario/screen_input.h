// Input for the screens as the main window's dispatcher delivers it: messages to every
// listed handler, mouse moves also to the mouse object that the hit tests read.
#pragma once

#include <cstdint>

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/mouse.h"
#include "platform/window_messages.h"

namespace testing_support {

inline intptr_t SendToScreens(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return core::HostDispatcher()->Dispatch(nullptr, message, wparam, lparam);
}

inline void MoveMouseOverScreens(int x, int y) {
    const intptr_t at = platform::MakeMousePosition(x, y);
    GetGlobalMouse().OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, at);
    SendToScreens(platform::WM_MOUSEMOVE, 0, at);
}

// A key pressed and released.
inline void TapKey(uint32_t key) {
    SendToScreens(platform::WM_KEYDOWN, key);
    SendToScreens(platform::WM_KEYUP, key);
}

}  // namespace testing_support
