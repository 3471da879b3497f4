#include "script/number_argument.h"

#include <cstdint>
#include <limits>

#include "script/variable_manager.h"

namespace script {

namespace {

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int32_t ReadDecimal(const char* text) {
    while (IsCSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // Accumulate towards the negative end, which holds the larger magnitude.
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 - (*text - '0');
        if (value < kLowest) {
            value = kLowest;
        }
    }
    if (!negative) {
        value = value < -int64_t{std::numeric_limits<int32_t>::max()}
                    ? std::numeric_limits<int32_t>::max()
                    : -value;
    }
    return static_cast<int32_t>(value);
}

int32_t ResolveNumber(const CVariableManager& variables, const char* text) {
    if (const SNumericVariable* variable = variables.FindNumeric(text)) {
        return variable->value;
    }
    return ReadDecimal(text);
}

}  // namespace script
