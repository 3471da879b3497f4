// Numbers as the text that the script and the screens show.
#pragma once

#include <cstddef>

namespace core {

// Writes `value` in decimal into `out` (cleared to `size` bytes first, always zero-ended).
// full_width non-zero: Shift-JIS full-width digits and sign; grouping 1: a separator ("," or
// its full-width form) before every group of three digits. A text longer than the buffer is
// cut after its last whole character. Answers 1.
int NumberToText(char* out, size_t size, int value, int full_width, int grouping);

}  // namespace core
