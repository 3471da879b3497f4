// Windows and the message queue that feeds them.
//
// A WindowSystem creates top-level windows and owns the thread's message queue. Its backend
// (SDL, or the scripted headless one used by tests) turns the events of its windows into
// posted messages with the historic message numbers of window_messages.h; the game takes
// them one at a time with PeekMessage and hands them to DispatchMessage, which calls the
// window's procedure. Everything here runs on the window thread except PostMessage and
// PostQuitMessage, which any thread may call.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/process_service.h"

namespace platform {

class Window;
class WindowSystem;

// The procedure of a window: sees every message sent or dispatched to it.
class WindowProcedure {
  public:
    virtual intptr_t OnWindowMessage(Window& window, uint32_t message, uintptr_t wparam,
                                     intptr_t lparam) = 0;

  protected:
    ~WindowProcedure() = default;
};

// What a window does with a message no procedure takes: a close request (WM_SYSCOMMAND
// SC_CLOSE) becomes WM_CLOSE, WM_CLOSE destroys the window; everything else answers 0.
intptr_t DefaultWindowProc(Window& window, uint32_t message, uintptr_t wparam, intptr_t lparam);

struct WindowMessage {
    Window* window = nullptr;  // null for messages to the thread (WM_QUIT)
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

class Window {
  public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True from creation until the window is destroyed (by the program or from outside).
    bool IsAlive() const { return alive_; }

    // The procedure that receives the window's messages; null sends them to DefaultWindowProc.
    void SetProcedure(WindowProcedure* procedure) { procedure_ = procedure; }
    WindowProcedure* GetProcedure() const { return procedure_; }

    // Calls the procedure at once, like a sent message. A destroyed window answers 0.
    intptr_t Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);

    // Sends WM_DESTROY, then closes the native window and drops the messages still queued
    // for it. Does nothing for a window that is already destroyed.
    void Destroy();

    virtual void Show(int show_command) = 0;
    // Resizes the window so that its client area is width x height; that area is also the
    // logical size to which mouse positions are mapped.
    virtual void SetClientSize(int width, int height) = 0;
    virtual Size GetClientSize() const = 0;
    // Moves the window, keeping its size, to the middle of the screen.
    virtual void Center() = 0;
    virtual Point GetPosition() const = 0;
    // Moves the window's top-left corner to (x, y) of the desktop, keeping its size.
    virtual void SetPosition(int x, int y) = 0;
    virtual bool IsShown() const = 0;
    virtual void SetTitle(std::string_view title_sjis) = 0;
    // The backend's own window object (an SDL_Window for the SDL backend), or null.
    virtual void* NativeHandle() const { return nullptr; }

    WindowSystem& System() const { return system_; }

  protected:
    explicit Window(WindowSystem& system) : system_(system) {}
    // Closes the backend's window. Called once, by Destroy; a backend's destructor closes a
    // window that was never destroyed itself.
    virtual void CloseNative() = 0;

  private:
    WindowSystem& system_;
    WindowProcedure* procedure_ = nullptr;
    bool alive_ = true;
    bool destroying_ = false;
};

struct WindowDescription {
    std::string title_sjis;
    int x = 0;
    int y = 0;
    int width = 400;
    int height = 400;
};

class WindowSystem {
  public:
    virtual ~WindowSystem();

    // Window classes: a name can be registered once per window system.
    bool RegisterWindowClass(std::string_view class_name);

    // Creates a hidden window, or returns null when the backend cannot.
    virtual std::unique_ptr<Window> CreateWindow(const WindowDescription& description) = 0;

    // Takes (remove) or looks at the next message without blocking. With first and last both
    // 0 every message matches, otherwise only those numbered first to last. WM_QUIT is
    // delivered once no other matching message waits.
    bool PeekMessage(WindowMessage& out, uint32_t first = 0, uint32_t last = 0, bool remove = true);
    void PostMessage(const WindowMessage& message);
    void PostQuitMessage(int exit_code);
    // Removes every waiting message numbered `message` except the first `spared` of them.
    void RemoveMessages(uint32_t message, size_t spared = 0);

    // Shows a modal message box (Shift-JIS text) and answers the button pressed (IDOK ...).
    virtual int ShowMessageBox(Window* owner, std::string_view text_sjis,
                               std::string_view caption_sjis, uint32_t flags) = 0;

    virtual Size GetScreenSize() const = 0;

    // The system's arrow pointer, which the backend keeps for its whole life; null when it
    // has none.
    virtual void* LoadArrowCursor() = 0;
    // Makes `cursor` (from LoadArrowCursor) the pointer over the program's windows; null
    // changes nothing.
    virtual void SetCursor(void* cursor) = 0;

  protected:
    WindowSystem() = default;
    // Moves the backend's pending events into the queue (window thread only).
    virtual void PollEvents() = 0;
    // Queues an input message; a mouse move directly behind another mouse move of the same
    // window replaces it, so a slow frame never leaves the game behind the pointer.
    void PostInput(const WindowMessage& message);

  private:
    friend class Window;
    void DropMessagesFor(const Window* window);

    std::mutex mutex_;
    std::deque<WindowMessage> queue_;
    bool quit_posted_ = false;
    int quit_code_ = 0;
    std::set<std::string, std::less<>> classes_;
};

// Hands a message taken from the queue to its window's procedure and answers its result.
// Messages for destroyed windows and thread messages answer 0.
intptr_t DispatchMessage(const WindowMessage& message);

// The process's window system: a headless one until the program installs a real one.
template <>
WindowSystem& ProcessService<WindowSystem>::Default();
inline WindowSystem& ProcessWindowSystem() {
    return ProcessService<WindowSystem>::Get();
}
using ScopedWindowSystem = ScopedService<WindowSystem>;

// A message box through the process's window system.
int ShowMessageBox(Window* owner, std::string_view text_sjis, std::string_view caption_sjis,
                   uint32_t flags);

}  // namespace platform
