/*
 * Checks that core::PointInRect counts all four edges as inside, so a width of 10 from 0 covers 0
 * to 10, eleven positions.
 */
#include "core/hit_test.h"

#include <gtest/gtest.h>

namespace {

TEST(PointInRect, CountsTheRightAndBottomEdgesAsInside) {
    const struct {
        int x, y;
        int expected;
    } cases[] = {
        {10, 10, 1}, {11, 10, 0}, {10, 11, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {5, 5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::PointInRect(c.x, c.y, 0, 0, 10, 10), c.expected) << c.x << "," << c.y;
    }
    // The last two arguments are a size, not a corner: with size zero the rectangle still contains
    // its own origin.
    EXPECT_EQ(core::PointInRect(100, 50, 100, 50, 0, 0), 1);
}

}  // namespace
