// The local time as the debug viewers show it.
#pragma once

#include <cstddef>

namespace core {

// Writes the local time as "%04d/%02d/%02d %02d:%02d" into `out` (cleared to `size` bytes
// first, always zero-ended, cut when too short). Answers 1.
int GetNowText(char* out, size_t size);

}  // namespace core
