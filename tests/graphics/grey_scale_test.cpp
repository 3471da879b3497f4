/*
 * Runs the grey conversion on small byte arrays and compares the exact results for each format
 * code. The expected grey is the mean of the three channels, rounded down, written back to all
 * three; codes 0 and 16 must change nothing.
 */
#include "graphics/grey_scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint16_t Grey16(uint16_t pixel, int format) {
    uint8_t bytes[2];
    std::memcpy(bytes, &pixel, 2);
    core::GreyScalePixels(bytes, 1, 1, 2, format);
    std::memcpy(&pixel, bytes, 2);
    return pixel;
}

TEST(GreyScale, SixteenBitPixels) {
    const struct {
        int format;
        uint16_t in, out;
    } cases[] = {
        {565, 0xFFFF, 0xFFDF},  // level 249
        {565, 0xF800, 0x528A},  // level 82
        {555, 0x03E0, 0x294A},  // level 82
        {555, 0xFFFF, 0x7FFF},  // bit 15 cleared
        {555, 0x0000, 0x0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grey16(c.in, c.format), c.out) << c.format << " " << std::hex << c.in;
    }
}

TEST(GreyScale, ByteFormatsAndUnknownCodes) {
    uint8_t p888[] = {30, 60, 91};
    // The sum is 181, so the mean is 60. In the 8888 case below, the fourth byte is cleared, not
    // kept.
    core::GreyScalePixels(p888, 1, 1, 3, 888);
    EXPECT_EQ(std::vector<uint8_t>(p888, p888 + 3), (std::vector<uint8_t>{60, 60, 60}));

    uint8_t p8888[] = {30, 60, 91, 0xAB};
    core::GreyScalePixels(p8888, 1, 1, 4, 8888);
    EXPECT_EQ(std::vector<uint8_t>(p8888, p8888 + 4), (std::vector<uint8_t>{60, 60, 60, 0}));

    uint8_t other[] = {1, 2, 3, 4};
    core::GreyScalePixels(other, 1, 1, 4, 0);
    core::GreyScalePixels(other, 1, 1, 4, 16);
    EXPECT_EQ(std::vector<uint8_t>(other, other + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(GreyScale, WalksRowsByPitchAndLeavesThePaddingAlone) {
    // 2 x 2 pixels of 888 in rows of 8 bytes: bytes 6 and 7 of each row are not pixels.
    std::vector<uint8_t> rows = {0, 0,   255, 255, 0, 0, 7, 7,  //
                                 0, 255, 0,   3,   3, 3, 7, 7};
    core::GreyScalePixels(rows.data(), 2, 2, 8, 888);
    EXPECT_EQ(rows, (std::vector<uint8_t>{85, 85, 85, 85, 85, 85, 7, 7,  //
                                          85, 85, 85, 3, 3, 3, 7, 7}));
}

}  // namespace
