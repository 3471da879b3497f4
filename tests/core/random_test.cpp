/*
 * Pins the first five numbers after seed 1 and checks that a thousand from another seed stay
 * within 0 and kRandMax.
 */
#include "core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheRuntimeSequence) {
    core::SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(core::Random(), value);
    }
    core::SeedRandom(12345);
    for (int i = 0; i < 1000; ++i) {
        const int v = core::Random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, core::kRandMax);
    }
}

}  // namespace
