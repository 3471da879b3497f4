// The system clipboard, plain text only.
#pragma once

#include <string_view>

namespace platform {

class ClipboardBackend {
  public:
    virtual ~ClipboardBackend() = default;
    // Puts UTF-8 text on the clipboard; false when no clipboard is available.
    virtual bool SetText(std::string_view utf8) = 0;
};

// Through the installed backend; the default one is the desktop's clipboard, available once
// the window is open.
bool SetClipboardText(std::string_view utf8);
// Installs `backend` (null restores the desktop's). The caller keeps ownership.
void SetClipboardBackend(ClipboardBackend* backend);

}  // namespace platform
