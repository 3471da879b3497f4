/*
 * Stands in for a desktop by holding plain state that the caller sets and reads back.
 * HeadlessWindowSystem passes itself to the windows it makes, and Center asks it for the screen
 * size. Message boxes answer at once, without waiting for a user.
 */
#include "platform/headless/headless_window_system.h"

#include "platform/window_messages.h"

namespace platform {

HeadlessWindow::HeadlessWindow(WindowSystem& system, const WindowDescription& description)
    : Window(system),
      title_(description.title_sjis),
      position_{description.x, description.y},
      size_{description.width, description.height} {}

HeadlessWindow::~HeadlessWindow() = default;

void HeadlessWindow::Show(int show_command) {
    // Hiding and minimizing count as not shown; other commands show the window.
    shown_ = show_command != SW_HIDE && show_command != SW_MINIMIZE;
}

void HeadlessWindow::SetClientSize(int width, int height) {
    size_ = {width, height};
}

void HeadlessWindow::Center() {
    const Size screen = System().GetScreenSize();
    // A 640x480 window on a 1920x1080 screen lands at (640, 300); one larger than the screen gets
    // negative coordinates.
    position_ = {(screen.width - size_.width) / 2, (screen.height - size_.height) / 2};
}

std::unique_ptr<Window> HeadlessWindowSystem::CreateWindow(const WindowDescription& description) {
    if (create_fails_) {
        return nullptr;
    }
    return std::make_unique<HeadlessWindow>(*this, description);
}

int HeadlessWindowSystem::ShowMessageBox(Window*, std::string_view text_sjis,
                                         std::string_view caption_sjis, uint32_t flags) {
    message_boxes_.push_back({std::string(text_sjis), std::string(caption_sjis), flags});
    return message_box_answer_;
}

}  // namespace platform
