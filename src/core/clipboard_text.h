// Copying text to the clipboard, for the debug viewers.
#pragma once

namespace core {

constexpr int kClipboardCopied = 0;
constexpr int kClipboardUnavailable = -2;

// Puts at most the first 1024 bytes of the Shift-JIS text on the clipboard as plain text.
// A double-byte character cut by that limit is left out whole.
int CopyToClipboard(const char* text);

}  // namespace core
