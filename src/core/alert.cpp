/*
 * Writes alerts to stderr in UTF-8 as caption, colon and text, ignoring owner and icon; setting a
 * window title does nothing.
 */
#include "core/alert.h"

#include <cstdio>
#include <string>

#include "platform/text_encoding.h"

namespace core {

void ShowAlert(platform::Window*, std::string_view text, std::string_view caption, bool) {
    const std::string title = platform::SjisToUtf8(caption.empty() ? "Error" : caption);
    std::fprintf(stderr, "%s: %s\n", title.c_str(), platform::SjisToUtf8(text).c_str());
}

void SetWindowTitle(platform::Window*, std::string_view) {}

}  // namespace core
