/*
 * Hands the clipboard at most the first 1024 bytes of a text, converted to UTF-8, with null
 * treated as empty.
 */
#include "core/clipboard_text.h"

#include <cstring>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/text_encoding.h"

namespace core {
namespace {
constexpr size_t kClipboardLimit = 1024;
}

int CopyToClipboard(const char* text) {
    if (text == nullptr) {
        text = "";
    }
    // The limit counts Shift-JIS bytes, so the UTF-8 result may be longer.
    const std::string_view head(text, strnlen(text, kClipboardLimit));
    return platform::SetClipboardText(platform::SjisToUtf8(head)) ? kClipboardCopied
                                                                  : kClipboardUnavailable;
}

}  // namespace core
