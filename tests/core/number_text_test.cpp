/*
 * Checks how an integer becomes text in ASCII or full-width digits, with or without commas, and
 * what is left in the buffer when it is larger or smaller than the text.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string Text(int value, int full, int grouping, size_t size = 64) {
    char out[64];
    // Filled with a visible character, so that the returned string has the right end only if
    // NumberToText wrote the zero.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(core::NumberToText(out, size, value, full, grouping), 1);
    return out;
}

TEST(NumberToText, AsciiAndFullWidthWithAndWithoutGrouping) {
    const struct {
        int value, full, grouping;
        const char* expected;
    } cases[] = {
        {0, 0, 0, "0"},
        {1234567, 0, 1, "1,234,567"},
        {1234567, 0, 0, "1234567"},
        {999, 0, 1, "999"},
        {100, 0, 1, "100"},
        {1000, 0, 1, "1,000"},
        {-1000, 0, 1, "-1,000"},
        {-1000, 1, 1, "－１，０００"},
        {42, 1, 0, "４２"},
        {INT_MIN, 0, 1, "-2,147,483,648"},
        {1000, 0, 2, "1000"},  // only grouping 1 groups
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.value, c.full, c.grouping), c.expected) << c.value;
    }
}

TEST(NumberToText, ClearsTheBufferAndCutsAtAWholeCharacter) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    core::NumberToText(out, sizeof out, 12, 0, 0);
    // "12" takes bytes 0 and 1; the whole rest must be zero, not just byte 2.
    for (size_t i = 2; i < sizeof out; ++i) {
        EXPECT_EQ(out[i], '\0') << i;
    }
    // Six bytes hold five characters and the zero.
    EXPECT_EQ(Text(1234567, 0, 1, 6), "1,234");
    // Five bytes hold two full-width digits, not two and a half.
    EXPECT_EQ(Text(12345, 1, 0, 6), "１２");
}

}  // namespace
