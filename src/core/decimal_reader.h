// Decimal numbers in text, read the way the C library's atoi reads them.
#pragma once

#include <cstdint>

namespace core {

// Leading white space, an optional sign, then digits up to the first other character; 0 when
// there are none. A value beyond the 32-bit range stops at its end instead of overflowing.
int32_t ReadDecimal(const char* text);

}  // namespace core
