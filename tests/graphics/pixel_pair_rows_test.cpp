// The ripple's rows must give the scalar results at every vector level: the columns (keys
// from both halves of the shift table, shifts held at both ends of the row) and the pairs of
// pixels copied from them, for every count of pairs up to a few vectors; and the pairs mixed
// from two rows, which must be the pairs of the cross-fade of those rows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/pixel_pair_rows.h"
#include "graphics/screen_blend_rows.h"
#include "graphics/simd_level.h"
#include "graphics/surface_format.h"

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

// Mixing then picking, the way through a work surface, against picking then mixing, at every
// vector level: levels at both ends and the middle, counts of pairs around the vector's four,
// columns odd and even out to both ends of the row, bytes at their extremes, and the bytes
// after the row left alone.
TEST(PixelPairRows, MixedPairsAreThePairsOfTheCrossFade) {
    constexpr uint8_t kGuard = 0xA5;
    constexpr size_t kGuardBytes = 32;
    std::mt19937 random(9);
    const auto picture_byte = [&random] {
        const uint32_t r = random();
        return static_cast<uint8_t>(r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : r >> 8);
    };
    for (const int g : {1, 2, 127, 128, 253, 254}) {
        for (int pairs = 0; pairs <= 17; ++pairs) {
            const int width = 2 * pairs;
            const size_t bytes = static_cast<size_t>(width) * 4;
            std::vector<uint8_t> a(bytes), b(bytes);
            for (size_t i = 0; i < bytes; ++i) {
                a[i] = picture_byte();
                b[i] = picture_byte();
            }
            std::vector<int32_t> columns(static_cast<size_t>(pairs));
            for (size_t k = 0; k < columns.size(); ++k) {
                columns[k] = k == 0   ? width - 2
                             : k == 1 ? 0
                                      : static_cast<int32_t>(random() % (width - 1));
            }
            std::vector<uint8_t> mix(bytes);
            graphics::CrossFadeRowMmxScalar<graphics::Format8888>(mix.data(), a.data(), b.data(),
                                                                  width, g);
            std::vector<uint8_t> expected(bytes + kGuardBytes, kGuard);
            graphics::CopyPixelPairsRow<4>(expected.data(), mix.data(), columns.data(), pairs);
            for (int level = 0; level < 3; ++level) {
                graphics::ScopedSimdLevel cap(static_cast<SimdLevel>(level));
                std::vector<uint8_t> out(bytes + kGuardBytes, kGuard);
                graphics::SelectMixPixelPairsRow8888()(out.data(), a.data(), b.data(),
                                                       columns.data(), pairs, g);
                ASSERT_EQ(out, expected) << "level " << level << " g " << g << " pairs " << pairs;
            }
        }
    }
}

}  // namespace
