#include "core/lzss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UnpackCase {
    const char* what;
    std::vector<uint8_t> in;
    size_t out_size;
    std::string expected;
};

// Flag bits are read least significant first: 1 is a literal, 0 a copy of two bytes
// (position low byte; position high nibble and length - 3).
TEST(LzssUnpack, HandMadeStreams) {
    const UnpackCase cases[] = {
        {"a first copy from the start position reads the zero ring",
         {0x00, 0xEE, 0xF0},
         3,
         std::string(3, '\0')},
        {"a copy may read the bytes it is writing", {0x01, 'x', 0xEE, 0xF2}, 6, "xxxxxx"},
        {"output stops exactly at the unpacked size, inside a copy",
         {0x03, 'a', 'b', 0xEE, 0xFF},
         5,
         "ababa"},
        {"input used up leaves the rest unwritten", {0x03, 'a', 'b', 0xEE}, 8, "ab"},
        {"a new flag byte follows every eight tokens",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'},
         9,
         "123456789"},
        {"a copy running over the end of the ring goes on at its start",
         {0xFF, 'a', 'b', 'c', 'd', 'e', 'f',  'g', 'h', 0xFF, 'i', 'j',
          'k',  'l', 'm', 'n', 'o', 'p', 0x03, 'q', 'r', 0xFE, 0xF1},
         22,
         "abcdefghijklmnopqrqrqr"},
    };
    for (const UnpackCase& c : cases) {
        std::vector<uint8_t> out(c.out_size + 4, 0xAA);  // guard bytes after the output
        const size_t written = core::LzssUnpack(c.in.data(), c.in.size(), out.data(), c.out_size);
        EXPECT_EQ(std::string(out.begin(), out.begin() + written), c.expected) << c.what;
        for (size_t i = c.out_size; i < out.size(); ++i) {
            EXPECT_EQ(out[i], 0xAA) << c.what;
        }
    }
}

TEST(LzssUnpack, CopyOfTheLastWrittenBytesAfterTheRingWraps) {
    // 4096 + 2 literals fill the ring once and wrap; a copy of the two bytes just written
    // sits at ring positions (0xFEE + 4096) mod 4096 = 0xFEE and 0xFEF.
    std::vector<uint8_t> in;
    std::string expected;
    const size_t literals = 4096 + 2;
    for (size_t i = 0; i < literals; ++i) {
        if (i % 8 == 0) {
            in.push_back(i + 8 <= literals ? 0xFF : 0x03);  // last group: 2 literals, a copy
        }
        const char c = static_cast<char>('a' + i % 23);
        in.push_back(static_cast<uint8_t>(c));
        expected += c;
    }
    in.push_back(0xEE);
    in.push_back(0xF0);  // 3 bytes from 0xFEE: the last two literals, then the first again
    expected += expected.substr(4096, 2) + expected.substr(4096, 1);
    std::vector<uint8_t> out(expected.size());
    ASSERT_EQ(core::LzssUnpack(in.data(), in.size(), out.data(), out.size()), expected.size());
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

}  // namespace
