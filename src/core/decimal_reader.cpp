/*
 * Parses a decimal number in 64-bit arithmetic and clamps it to the 32-bit range after each digit,
 * so that long digit strings cannot overflow.
 */
#include "core/decimal_reader.h"

#include <limits>

namespace core {

int32_t ReadDecimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // The negative limit is one larger: "-2147483648" is kept, while "2147483648" becomes
    // 2147483647.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                   : int64_t{std::numeric_limits<int32_t>::max()};
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) {
            value = limit;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace core
