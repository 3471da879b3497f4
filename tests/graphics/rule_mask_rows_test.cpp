// The rule mask rows must give the scalar bytes at every vector level, for every width up to
// a few vectors (so that rows end inside a vector and in the scalar tail).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/rule_mask_rows.h"
#include "graphics/simd_level.h"

namespace {

using graphics::SimdLevel;

// The mask rows that `row` gives at each level from the same rule and starting mask.
template <class Row>
void ExpectEveryLevelGivesTheScalarBytes(const char* what, Row row, std::mt19937& random) {
    for (int n = 0; n <= 70; ++n) {
        std::vector<uint8_t> rule(static_cast<size_t>(n)), start(static_cast<size_t>(n));
        for (size_t i = 0; i < rule.size(); ++i) {
            rule[i] = static_cast<uint8_t>(random());
            start[i] = random() % 4 == 0 ? 255 : 0;  // the blind's switched pixels
        }
        std::vector<uint8_t> masks[3];
        for (int level = 0; level < 3; ++level) {
            graphics::ScopedSimdLevel cap(static_cast<SimdLevel>(level));
            masks[level] = start;
            row(masks[level].data(), rule.data(), n);
        }
        for (int level = 1; level < 3; ++level) {
            ASSERT_EQ(masks[level], masks[0]) << what << " level " << level << " width " << n;
        }
    }
}

TEST(RuleMaskRows, EveryLevelGivesTheScalarBytes) {
    std::mt19937 random(9);
    // The image cross's two halves: (rule * p) >> 8 and (255 * q + rule * (256 - q)) >> 8, at
    // their ends and inside.
    struct Scale {
        uint16_t base, scale;
    };
    for (const Scale& s : {Scale{0, 0}, Scale{0, 1}, Scale{0, 128}, Scale{0, 255}, Scale{0, 256},
                           Scale{255 * 100, 156}, Scale{255 * 255, 1}}) {
        ExpectEveryLevelGivesTheScalarBytes(
            "scale",
            [&](uint8_t* mask, const uint8_t* rule, int n) {
                graphics::SelectScaleRuleRow()(mask, rule, n, s.base, s.scale);
            },
            random);
    }
    for (const int threshold : {0, 1, 128, 254, 255}) {
        ExpectEveryLevelGivesTheScalarBytes(
            "switch",
            [&](uint8_t* mask, const uint8_t* rule, int n) {
                graphics::SelectSwitchRuleRow()(mask, rule, n, static_cast<uint8_t>(threshold));
            },
            random);
    }
}

}  // namespace
