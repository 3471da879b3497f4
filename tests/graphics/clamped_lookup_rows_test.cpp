// The clamped look-up row must give the scalar bytes at every vector level, for sums inside
// the table, at its ends, past them by one and at the ends of 16-bit values (where the vector
// form's sums saturate), under both rules.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/clamped_lookup_rows.h"
#include "graphics/simd_level.h"

namespace {

using graphics::OutOfRange;
using graphics::SimdLevel;

TEST(ClampedLookUpRows, EveryLevelGivesTheScalarBytes) {
    std::mt19937 random(3);
    std::vector<uint8_t> table(graphics::kClampedLookUpSize);
    for (uint8_t& entry : table) {
        entry = static_cast<uint8_t>(random());
    }
    const int16_t edges[] = {-32768, -1025, -1, 0, 1, 512, 1023, 1024, 2047, 32767};
    for (const OutOfRange rule : {OutOfRange::kLast, OutOfRange::kNearerEnd}) {
        for (const int b : {-512, -1, 0, 300, 1023}) {
            for (int n = 0; n <= 40; ++n) {
                std::vector<int16_t> map(static_cast<size_t>(n));
                for (int16_t& m : map) {
                    m = random() % 3 == 0
                            ? edges[random() % std::size(edges)]
                            : static_cast<int16_t>(static_cast<int>(random() % 2400) - 700);
                }
                std::vector<uint8_t> rows[3];
                for (int level = 0; level < 3; ++level) {
                    graphics::ScopedSimdLevel cap(static_cast<SimdLevel>(level));
                    rows[level].assign(static_cast<size_t>(n), 0);
                    graphics::SelectClampedLookUpRow()(rows[level].data(), map.data(), n, b, rule,
                                                       table.data());
                }
                for (int level = 1; level < 3; ++level) {
                    ASSERT_EQ(rows[level], rows[0]) << "level " << level << " b " << b << " width "
                                                    << n << " rule " << static_cast<int>(rule);
                }
            }
        }
    }
}

}  // namespace
