// The ripple's rows must give the scalar results at every vector level: the columns (the
// wave's index wrapping for negative phases, shifts held at both ends of the row) and the
// pairs of pixels copied from them, for every count of pairs up to a few vectors.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/pixel_pair_rows.h"
#include "graphics/simd_level.h"

namespace {

using graphics::SimdLevel;

TEST(PixelPairRows, EveryLevelGivesTheScalarResults) {
    std::mt19937 random(8);
    std::vector<int32_t> shifts(graphics::kWaveSize);
    for (int32_t& s : shifts) {
        s = static_cast<int32_t>(random() % 61) - 30;
    }
    for (const int phase : {0, -1, -700, -5000, 333}) {
        for (int pairs = 0; pairs <= 30; ++pairs) {
            const int last = 2 * pairs > 2 ? 2 * pairs - 2 : 0;
            std::vector<int32_t> distance(static_cast<size_t>(pairs));
            for (int32_t& d : distance) {
                d = static_cast<int32_t>(random() % 20000);
            }
            std::vector<uint8_t> source(static_cast<size_t>(2 * pairs) * 4);
            for (uint8_t& b : source) {
                b = static_cast<uint8_t>(random());
            }
            std::vector<int32_t> columns[3];
            std::vector<uint8_t> rows[3];
            for (int level = 0; level < 3; ++level) {
                graphics::ScopedSimdLevel cap(static_cast<SimdLevel>(level));
                columns[level].assign(static_cast<size_t>(pairs), -1);
                graphics::SelectShiftedColumns()(columns[level].data(), distance.data(), pairs,
                                                 phase, shifts.data(), last);
                rows[level].assign(source.size(), 0);
                graphics::SelectCopyPixelPairsRow8888()(rows[level].data(), source.data(),
                                                        columns[0].data(), pairs);
            }
            for (int level = 1; level < 3; ++level) {
                ASSERT_EQ(columns[level], columns[0])
                    << "level " << level << " phase " << phase << " pairs " << pairs;
                ASSERT_EQ(rows[level], rows[0])
                    << "level " << level << " phase " << phase << " pairs " << pairs;
            }
        }
    }
}

}  // namespace
