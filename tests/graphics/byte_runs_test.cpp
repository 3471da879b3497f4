// The in-range count that ends the mask wipes' runs must give the same count at every vector
// level, wherever the run ends: inside the first vector, on a vector's edge, in the tail.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/byte_runs.h"
#include "graphics/simd_level.h"

namespace {

int CountAt(graphics::SimdLevel level, const std::vector<uint8_t>& bytes, uint8_t low,
            uint8_t high) {
    graphics::ScopedSimdLevel cap(level);
    return graphics::SelectCountInRange()(bytes.data(), static_cast<int>(bytes.size()), low, high);
}

TEST(ByteRuns, EveryLevelCountsTheSameRun) {
    std::mt19937 random(5);
    for (int n = 0; n <= 70; ++n) {
        for (int trial = 0; trial < 30; ++trial) {
            // A run of bytes inside the range, then one outside it at a random place.
            const auto low = static_cast<uint8_t>(random() % 200);
            const auto high = static_cast<uint8_t>(low + random() % 56);
            std::vector<uint8_t> bytes(static_cast<size_t>(n));
            for (uint8_t& b : bytes) {
                b = static_cast<uint8_t>(low + random() % (high - low + 1));
            }
            if (n > 0 && trial % 3 != 0) {
                const bool below = low > 0 && random() % 2 == 0;
                bytes[random() % n] = static_cast<uint8_t>(below ? low - 1 : high + 1);
            }
            const int scalar = CountAt(graphics::SimdLevel::kScalar, bytes, low, high);
            for (const auto level : {graphics::SimdLevel::kSse2, graphics::SimdLevel::kAvx2}) {
                ASSERT_EQ(CountAt(level, bytes, low, high), scalar)
                    << "n " << n << " low " << int(low) << " high " << int(high);
            }
        }
    }
}

TEST(ByteRuns, TheCountStopsAtTheFirstByteOutside) {
    std::vector<uint8_t> bytes(40, 9);
    bytes[17] = 10;
    EXPECT_EQ(CountAt(graphics::SupportedSimdLevel(), bytes, 0, 9), 17);
    EXPECT_EQ(CountAt(graphics::SupportedSimdLevel(), bytes, 9, 255), 40);
    EXPECT_EQ(CountAt(graphics::SupportedSimdLevel(), bytes, 10, 255), 0);
    EXPECT_EQ(CountAt(graphics::SupportedSimdLevel(), bytes, 10, 9), 0);  // an empty range
}

}  // namespace
