// Base of every object that receives the main window's messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Window;
}

// The window a message belongs to; null for a window that was never created.
using WindowHandle = platform::Window*;

class CMessageHandler {
  public:
    CMessageHandler() = default;
    virtual ~CMessageHandler() = default;
    CMessageHandler(const CMessageHandler&) = delete;
    CMessageHandler& operator=(const CMessageHandler&) = delete;

    // Non-zero takes the message: no later handler sees it and the answer becomes the
    // window procedure's result. Message numbers and parameters are those of
    // platform/window_messages.h.
    virtual int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                          intptr_t lparam) = 0;

    // A handler with a remove request is passed over by every dispatch and dropped from the
    // dispatcher when the outermost dispatch ends.
    int SetRemoveRequest(int flag) { return remove_request_ = flag; }
    int GetRemoveRequest() const { return remove_request_; }

    void SetHandlerName(std::string_view name) { name_ = name; }
    const std::string& GetHandlerName() const { return name_; }

  private:
    std::string name_ = "Default Name";
    int remove_request_ = 0;
};
