// The message box and the window title through which the core tells the player of a failure.
#pragma once

#include <string_view>

namespace platform {
class Window;
}

namespace core {

// Shows a Shift-JIS text with an OK button, owned by `owner` (may be null); an empty caption is
// the system's default.
void ShowAlert(platform::Window* owner, std::string_view text, std::string_view caption,
               bool error_icon);
void SetWindowTitle(platform::Window* window, std::string_view title);

}  // namespace core
