/*
 * Checks that DescrambleLib works in place and subtracts the key's first byte from each byte,
 * ignoring the rest of the key.
 */
#include "core/lib_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/archive_slots.h"

namespace {

TEST(DescrambleLib, LowersEveryByteByTheKeysFirstByte) {
    std::vector<uint8_t> bytes = {0x00, 0x10, 0x94, 0xFF, 0x41};
    const std::vector<uint8_t> original = bytes;
    DescrambleLib(bytes.data(), bytes.size(), core::kLibTableKey);
    const uint8_t shift = static_cast<uint8_t>(core::kLibTableKey[0]);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The subtraction is done in int, so the cast is needed to wrap it modulo 256: a shift of
        // 0x94 would turn 0x10 into 0x7C.
        EXPECT_EQ(bytes[i], static_cast<uint8_t>(original[i] - shift)) << i;
    }

    // Keys sharing their first byte descramble alike; only that byte takes effect.
    std::vector<uint8_t> a = original, b = original;
    DescrambleLib(a.data(), a.size(), "\x94\x7A\x97\xF1");
    DescrambleLib(b.data(), b.size(), "\x94");
    EXPECT_EQ(a, b);

    std::vector<uint8_t> unchanged = original;
    DescrambleLib(unchanged.data(), unchanged.size(), "");
    EXPECT_EQ(unchanged, original);
}

}  // namespace
