// The threshold wipe's 8888 row must give the scalar bytes at every vector level: copies of
// either picture (top byte kept), the edge's mix (top byte cleared), and the runs between,
// wherever they start and end in a vector.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/simd_level.h"
#include "graphics/threshold_wipe_rows.h"

namespace {

using graphics::SimdLevel;

// A mask of runs 1 to 19 long, each wholly second, wholly first, on the edge or a mix of all
// three about the threshold (cut to 0..255 where a side cannot exist).
std::vector<uint8_t> RunsAbout(int threshold, int n, std::mt19937& random) {
    std::vector<uint8_t> mask;
    while (static_cast<int>(mask.size()) < n) {
        const int length = 1 + static_cast<int>(random() % 19);
        const int kind = static_cast<int>(random() % 4);
        for (int i = 0; i < length; ++i) {
            int m = threshold;
            switch (kind) {
                case 0:
                    m -= static_cast<int>(random() % 40);
                    break;
                case 1:
                    m += 8 + static_cast<int>(random() % 40);
                    break;
                case 2:
                    m += 1 + static_cast<int>(random() % 7);
                    break;
                default:
                    m += static_cast<int>(random() % 12) - 2;
                    break;
            }
            mask.push_back(static_cast<uint8_t>(std::clamp(m, 0, 255)));
        }
    }
    mask.resize(static_cast<size_t>(n));
    return mask;
}

TEST(ThresholdWipeRows, EveryLevelGivesTheScalarBytes) {
    std::mt19937 random(5);
    for (const int threshold : {0, 1, 7, 100, 247, 248, 250, 254, 255}) {
        for (int n = 0; n <= 45; ++n) {
            const std::vector<uint8_t> mask = RunsAbout(threshold, n, random);
            std::vector<uint8_t> first(static_cast<size_t>(n) * 4), second(first.size());
            for (size_t i = 0; i < first.size(); ++i) {
                first[i] = static_cast<uint8_t>(random());
                second[i] = static_cast<uint8_t>(random());
            }
            std::vector<uint8_t> rows[3];
            for (int level = 0; level < 3; ++level) {
                graphics::ScopedSimdLevel cap(static_cast<SimdLevel>(level));
                rows[level].assign(first.size(), 0x5A);
                graphics::SelectThresholdWipeRow8888()(rows[level].data(), first.data(),
                                                       second.data(), mask.data(), n,
                                                       static_cast<uint32_t>(threshold));
            }
            for (int level = 1; level < 3; ++level) {
                ASSERT_EQ(rows[level], rows[0])
                    << "level " << level << " threshold " << threshold << " width " << n;
            }
        }
    }
}

}  // namespace
