// The ripple's rows must give the scalar results at every vector level: the columns (keys
// from both halves of the shift table, shifts held at both ends of the row) and the pairs of
// pixels copied from them, for every count of pairs up to a few vectors.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/pixel_pair_rows.h"
#include "graphics/simd_level.h"

namespace {

using graphics::SimdLevel;

TEST(PixelPairRows, EveryLevelGivesTheScalarResults) {
    std::mt19937 random(8);
    // Tables of small shifts, of the extremes an int8 holds (which push every pair past an end
    // of a short row) and of both mixed.
    std::vector<std::vector<int8_t>> tables(3, std::vector<int8_t>(graphics::kWaveKeys));
    for (int key = 0; key < graphics::kWaveKeys; ++key) {
        tables[0][key] = static_cast<int8_t>(static_cast<int>(random() % 61) - 30);
        tables[1][key] = key % 2 ? int8_t{127} : int8_t{-128};
        tables[2][key] = key < 16 ? tables[0][key] : tables[1][key];
    }
    for (size_t table = 0; table < tables.size(); ++table) {
        const int8_t* shifts = tables[table].data();
        for (int pairs = 0; pairs <= 40; ++pairs) {
            const int last = 2 * pairs > 2 ? 2 * pairs - 2 : 0;
            std::vector<uint8_t> keys(static_cast<size_t>(pairs));
            for (size_t k = 0; k < keys.size(); ++k) {
                // Every key in turn at the start, then at random.
                keys[k] =
                    static_cast<uint8_t>(k < graphics::kWaveKeys ? graphics::kWaveKeys - 1 - k
                                                                 : random() % graphics::kWaveKeys);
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
                graphics::SelectShiftedColumns()(columns[level].data(), keys.data(), pairs, shifts,
                                                 last);
                rows[level].assign(source.size(), 0);
                graphics::SelectCopyPixelPairsRow8888()(rows[level].data(), source.data(),
                                                        columns[0].data(), pairs);
            }
            for (int level = 1; level < 3; ++level) {
                ASSERT_EQ(columns[level], columns[0])
                    << "level " << level << " table " << table << " pairs " << pairs;
                ASSERT_EQ(rows[level], rows[0])
                    << "level " << level << " table " << table << " pairs " << pairs;
            }
        }
    }
}

}  // namespace
