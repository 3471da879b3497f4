// The mouse object: keeps the pointer position of the main window's last mouse move for the
// hit tests of every screen. The process-wide one is registered as the window's last handler.
//
// Holding a button keeps the pointer reported beyond the window's edges; the window system
// does that by itself while a button is down.
#pragma once

#include "core/message_handler.h"

class CMouse : public CMessageHandler {
  public:
    CMouse();
    // Notes WM_MOUSEMOVE's position; never takes a message.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    int GetX() const { return x_; }
    int GetY() const { return y_; }

  private:
    int x_ = 0;
    int y_ = 0;
};

class CGlobalMouse final : public CMouse {};

CGlobalMouse& GetGlobalMouse();
// The position of the last mouse move, client coordinates; 0, 0 before the first one.
void GetMousePos(int* x, int* y);
