// The main window: creates the platform window and feeds its messages to a dispatcher.
#pragma once

#include <cstdint>
#include <memory>

#include "core/message_dispatcher.h"
#include "core/message_handler.h"
#include "platform/window.h"

class CKLVWindow : public CMessageHandler, private platform::WindowProcedure {
  public:
    CKLVWindow();
    ~CKLVWindow() override;

    // Registers the window class named by the class-name string and creates the hidden
    // window (400 x 400 at the origin, titled with the title string); then registers itself
    // as the first handler. 1 on success, 0 when the class exists already or the window
    // cannot be created.
    int Create();
    // Destroys the window; the WM_DESTROY of this destruction reaches no handler.
    void Destroy();
    void Show(int show_command);
    void SetClientSize(int width, int height);
    void Center();

    CMessageDispatcher& GetDispatcher() { return dispatcher_; }
    WindowHandle GetHandle() const { return window_.get(); }
    // A message number the window answers with 0 without dispatching it.
    void SetSwallowMessage(uint32_t message) { swallowed_ = message; }

    // The window object takes no message.
    int OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }

  private:
    // The window procedure: swallowed message, dispatch, and the end of the window.
    intptr_t OnWindowMessage(platform::Window& window, uint32_t message, uintptr_t wparam,
                             intptr_t lparam) override;

    uint32_t swallowed_ = 0;
    CMessageDispatcher dispatcher_;
    std::unique_ptr<platform::Window> window_;
};
