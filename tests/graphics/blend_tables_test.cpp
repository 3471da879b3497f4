/*
 * Checks the blend weights against their arithmetic for every value and alpha, and the flag that
 * tells whether MMX may be used. A blend adds the source's WeightT1 to the destination's WeightT2,
 * so the two must share out a value without loss.
 */
#include "graphics/blend_tables.h"

#include <gtest/gtest.h>

#include "surface_fixture.h"

namespace {

using BlendTables = graphics_test::BlendTest;

TEST_F(BlendTables, KnownEntries) {
    EXPECT_EQ(graphics::WeightT1(255, 128), 128);
    EXPECT_EQ(graphics::WeightT2(255, 128), 127);
    EXPECT_EQ(graphics::WeightT1(100, 255), 100);
    EXPECT_EQ(graphics::WeightT2(100, 255), 0);
    EXPECT_EQ(graphics::GetBlendTables().product[128 * 256 + 255], 128);
}

TEST_F(BlendTables, WeightsAddUpAndBlendsStayInRange) {
    for (int x = 0; x < 256; ++x) {
        for (int a = 0; a < 256; ++a) {
            const uint8_t t1 = graphics::WeightT1(x, a), t2 = graphics::WeightT2(x, a);
            // The division rounds down and the other weight takes the rest: 100 at alpha 128
            // splits into 50 and 50, 255 into 128 and 127.
            ASSERT_EQ(t1, x * a / 255);
            ASSERT_EQ(t1 + t2, x);
        }
    }
    for (int d = 0; d < 256; d += 5) {
        for (int s = 0; s < 256; s += 3) {
            EXPECT_EQ(graphics::TableBlend(d, s, 0), d);
            EXPECT_EQ(graphics::TableBlend(d, s, 255), s);
            for (int a = 0; a < 256; ++a) {
                ASSERT_LE(graphics::WeightT1(s, a) + graphics::WeightT2(d, a), 255);
            }
        }
    }
}

TEST(MmxFlag, FollowsTheProcessorUnlessPinned) {
    CDIB picture;  // every picture sets the flag again
#if defined(__x86_64__)
    EXPECT_EQ(IsMmxAvailable(), 1);
#endif
    {
        graphics::ScopedMmxFlag off(false);
        // Making a picture sets the flag again, which must not undo the pin.
        CDIB another;
        EXPECT_EQ(IsMmxAvailable(), 0);
        {
            graphics::ScopedMmxFlag on(true);
            EXPECT_EQ(IsMmxAvailable(), 1);
        }
        // The end of the inner scope brings back the outer pin, not the processor's answer.
        EXPECT_EQ(IsMmxAvailable(), 0);
    }
#if defined(__x86_64__)
    EXPECT_EQ(IsMmxAvailable(), 1);
#endif
}

}  // namespace
