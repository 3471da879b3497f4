/*
 * Keeps the last pointer position in one shared object that the hit tests read.
 */
#include "core/mouse.h"

#include "platform/window_messages.h"

CMouse::CMouse() {
    SetHandlerName("CMouse");
}

int CMouse::OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t lparam) {
    if (message == platform::WM_MOUSEMOVE) {
        // The low word is x and the high word y: 0x00640032 gives x = 50 and y = 100.
        x_ = static_cast<int>(lparam & 0xFFFF);
        y_ = static_cast<int>((lparam >> 16) & 0xFFFF);
    }
    return 0;
}

CGlobalMouse& GetGlobalMouse() {
    static CGlobalMouse mouse;
    return mouse;
}

void GetMousePos(int* x, int* y) {
    *x = GetGlobalMouse().GetX();
    *y = GetGlobalMouse().GetY();
}
