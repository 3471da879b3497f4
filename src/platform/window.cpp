/*
 * Moves messages from a shared queue to window procedures and takes windows down in a fixed order.
 * Posted messages and input wait in queue_ until PeekMessage hands them out; DispatchMessage then
 * passes them to Window::Send, which can also be called directly, without the queue. Queued
 * messages hold plain window pointers, so both Destroy and the destructor purge them.
 */
#include "platform/window.h"

#include <algorithm>

#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

namespace platform {

intptr_t DefaultWindowProc(Window& window, uint32_t message, uintptr_t wparam, intptr_t) {
    // The low four bits are masked off because Windows reserves them for itself, so SC_CLOSE + 2
    // still counts as SC_CLOSE.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) {
        return window.Send(WM_CLOSE);
    }
    if (message == WM_CLOSE) {
        window.Destroy();
    }
    return 0;
}

Window::~Window() {
    system_.DropMessagesFor(this);
}

intptr_t Window::Send(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!alive_) {
        return 0;
    }
    if (procedure_ != nullptr) {
        return procedure_->OnWindowMessage(*this, message, wparam, lparam);
    }
    return DefaultWindowProc(*this, message, wparam, lparam);
}

void Window::Destroy() {
    // destroying_ stops a WM_DESTROY handler that calls Destroy from recursing, while alive_ stays
    // true so that Send still delivers that message.
    if (!alive_ || destroying_) {
        return;
    }
    destroying_ = true;
    Send(WM_DESTROY);
    alive_ = false;
    CloseNative();
    // Comes last to catch messages posted during WM_DESTROY or CloseNative as well.
    system_.DropMessagesFor(this);
}

WindowSystem::~WindowSystem() = default;

bool WindowSystem::RegisterWindowClass(std::string_view class_name) {
    return classes_.emplace(class_name).second;
}

bool WindowSystem::PeekMessage(WindowMessage& out, uint32_t first, uint32_t last, bool remove) {
    // Runs before the lock is taken, because PostInput and PostMessage lock the same non-recursive
    // mutex.
    PollEvents();
    const bool any = first == 0 && last == 0;
    auto matches = [&](uint32_t message) { return any || (message >= first && message <= last); };
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const WindowMessage& m) { return matches(m.message); });
    if (it != queue_.end()) {
        out = *it;
        if (remove) {
            queue_.erase(it);
        }
        return true;
    }
    // Quit is reported only when no queued message matches, and a filter that excludes WM_QUIT
    // leaves it pending.
    if (quit_posted_ && matches(WM_QUIT)) {
        out = WindowMessage{nullptr, WM_QUIT, static_cast<uintptr_t>(quit_code_), 0};
        if (remove) {
            quit_posted_ = false;
        }
        return true;
    }
    return false;
}

void WindowSystem::PostMessage(const WindowMessage& message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(message);
}

void WindowSystem::RemoveMessages(uint32_t message, size_t spared) {
    PollEvents();
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](const WindowMessage& m) {
        if (m.message != message) {
            return false;
        }
        // Spares the oldest matches: with five in the queue and spared at 2, the first two stay
        // and three go.
        if (spared > 0) {
            --spared;
            return false;
        }
        return true;
    });
}

void WindowSystem::PostQuitMessage(int exit_code) {
    std::lock_guard lock(mutex_);
    quit_posted_ = true;
    quit_code_ = exit_code;
}

void WindowSystem::PostInput(const WindowMessage& message) {
    std::lock_guard lock(mutex_);
    // Only the last entry is merged, so in a move, click, move sequence both moves survive and the
    // click keeps its place.
    if (message.message == WM_MOUSEMOVE && !queue_.empty() &&
        queue_.back().message == WM_MOUSEMOVE && queue_.back().window == message.window) {
        queue_.back() = message;
        return;
    }
    queue_.push_back(message);
}

void WindowSystem::DropMessagesFor(const Window* window) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [window](const WindowMessage& m) { return m.window == window; });
}

intptr_t DispatchMessage(const WindowMessage& message) {
    if (message.window == nullptr) {
        return 0;
    }
    return message.window->Send(message.message, message.wparam, message.lparam);
}

template <>
WindowSystem& ProcessService<WindowSystem>::Default() {
    static HeadlessWindowSystem system;
    return system;
}

int ShowMessageBox(Window* owner, std::string_view text_sjis, std::string_view caption_sjis,
                   uint32_t flags) {
    return ProcessWindowSystem().ShowMessageBox(owner, text_sjis, caption_sjis, flags);
}

}  // namespace platform
