/*
 * Builds the decimal text in a string, character by character within the buffer's capacity, and
 * then copies it out.
 */
#include "core/number_text.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace core {
namespace {

// Appends one character, ASCII or its two-byte full-width form, when it fits whole.
void Put(std::string& text, size_t capacity, const char* ascii, const char* wide, bool full) {
    // The characters of one call all have the same width, so after one fails to fit, no later one
    // slips in.
    const char* c = full ? wide : ascii;
    if (text.size() + std::strlen(c) <= capacity) {
        text += c;
    }
}

}  // namespace

int NumberToText(char* out, size_t size, int value, int full_width, int grouping) {
    if (out == nullptr || size == 0) {
        return 1;
    }
    std::memset(out, 0, size);
    const bool full = full_width != 0;
    const size_t capacity = size - 1;
    // Widened to 64 bits before negating, because the lowest int has no positive counterpart in 32
    // bits.
    const std::string digits =
        std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    static const char* const kWideDigits[] = {"０", "１", "２", "３", "４",
                                              "５", "６", "７", "８", "９"};

    std::string text;
    if (value < 0) {
        Put(text, capacity, "-", "－", full);
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        const char ascii[2] = {digits[i], '\0'};
        Put(text, capacity, ascii, kWideDigits[digits[i] - '0'], full);
        // For 1234567 the digits 1 and 4 have 6 and 3 digits following, which gives 1,234,567.
        const size_t following = digits.size() - 1 - i;
        if (grouping == 1 && following > 0 && following % 3 == 0) {
            Put(text, capacity, ",", "，", full);
        }
    }
    std::memcpy(out, text.data(), text.size());
    return 1;
}

}  // namespace core
