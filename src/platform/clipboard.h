// The system clipboard, plain text only.
#pragma once

#include <string_view>

#include "platform/process_service.h"

namespace platform {

class ClipboardBackend {
  public:
    virtual ~ClipboardBackend() = default;
    // Puts UTF-8 text on the clipboard; false when no clipboard is available.
    virtual bool SetText(std::string_view utf8) = 0;
};

// The desktop's clipboard, available once the window is open, unless a scope installed
// another backend.
template <>
ClipboardBackend& ProcessService<ClipboardBackend>::Default();
using ScopedClipboard = ScopedService<ClipboardBackend>;

// Through the process's backend.
inline bool SetClipboardText(std::string_view utf8) {
    return ProcessService<ClipboardBackend>::Get().SetText(utf8);
}

}  // namespace platform
