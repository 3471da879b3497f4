// Copying Shift-JIS text into the fixed-size buffers that game operations fill.
#pragma once

#include <string_view>

namespace core {

// Zero-fills out to out_size bytes, then copies the whole characters of text that fit before
// its ending zero; a double-byte character that would not fit is left out entirely.
// Returns the number of bytes copied.
int CopyText(std::string_view text, char* out, int out_size);

}  // namespace core
