// The all-zero test must answer as the scalar form at every vector level, wherever the one
// byte other than 0 lies: in a four-vector step, in a single vector, in the tail, or nowhere.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/simd_level.h"
#include "graphics/zero_bytes.h"

namespace {

bool AllZeroAt(graphics::SimdLevel level, const std::vector<uint8_t>& bytes, int n) {
    graphics::ScopedSimdLevel cap(level);
    return graphics::SelectAllZero()(bytes.data(), n);
}

TEST(ZeroBytes, EveryLevelFindsTheOneByteSet) {
    const graphics::SimdLevel levels[] = {graphics::SimdLevel::kScalar, graphics::SimdLevel::kSse2,
                                          graphics::SimdLevel::kAvx2};
    for (int n = 0; n <= 300; ++n) {
        // A byte past the run is set: it must not count.
        std::vector<uint8_t> bytes(static_cast<size_t>(n) + 1, 0);
        bytes[n] = 0x80;
        for (const auto level : levels) {
            ASSERT_TRUE(AllZeroAt(level, bytes, n)) << "n " << n;
        }
        for (int at = 0; at < n; ++at) {
            for (const uint8_t value : {uint8_t{1}, uint8_t{0x80}}) {
                bytes[at] = value;
                for (const auto level : levels) {
                    ASSERT_FALSE(AllZeroAt(level, bytes, n))
                        << "n " << n << " at " << at << " value " << int(value);
                }
                bytes[at] = 0;
            }
        }
    }
}

}  // namespace
