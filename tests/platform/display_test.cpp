/*
 * Pins how a display layout is chosen and described, then exercises the in-memory display that
 * stands behind a window with no native side. A layout fixes the bytes per pixel, which decides
 * the screen's pitch and size. Uploads copy a rectangle from a caller's picture into that screen,
 * and the fault hooks let a test force a failed present or lost contents.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"

namespace {

using platform::DisplayLayout;

TEST(DisplayLayout, ComesFromTheSettingWith8888AsDefault) {
    // Names must match in full: "5650" starts like "565" but still falls back to the default.
    const struct {
        const char* setting;
        DisplayLayout expected;
    } cases[] = {
        {nullptr, DisplayLayout::kXrgb8888}, {"", DisplayLayout::kXrgb8888},
        {"8888", DisplayLayout::kXrgb8888},  {"888", DisplayLayout::kBgr888},
        {"565", DisplayLayout::kRgb565},     {"555", DisplayLayout::kRgb555},
        {"16", DisplayLayout::kXrgb8888},    {"5650", DisplayLayout::kXrgb8888},
    };
    for (const auto& c : cases) {
        // The unset case is a null pointer, which must not be streamed as a string.
        EXPECT_EQ(platform::ParseDisplayLayout(c.setting), c.expected)
            << (c.setting ? c.setting : "(unset)");
    }
}

TEST(DisplayLayout, DescribesEachLayoutByBitsAndMasks) {
    // The 555 layout uses 15 color bits but still reports 16, the size of its stored pixel.
    const struct {
        DisplayLayout layout;
        int bytes, bits;
        uint32_t red, green, blue;
    } cases[] = {
        {DisplayLayout::kXrgb8888, 4, 32, 0xFF0000, 0xFF00, 0xFF},
        {DisplayLayout::kBgr888, 3, 24, 0xFF0000, 0xFF00, 0xFF},
        {DisplayLayout::kRgb565, 2, 16, 0xF800, 0x7E0, 0x1F},
        {DisplayLayout::kRgb555, 2, 16, 0x7C00, 0x3E0, 0x1F},
    };
    for (const auto& c : cases) {
        const platform::DisplayPixelFormat f = platform::DescribeLayout(c.layout);
        EXPECT_EQ(platform::BytesPerPixel(c.layout), c.bytes);
        EXPECT_EQ(f.bit_count, c.bits);
        EXPECT_EQ(f.red_mask, c.red);
        EXPECT_EQ(f.green_mask, c.green);
        EXPECT_EQ(f.blue_mask, c.blue);
    }
}

TEST(HeadlessDisplay, CopiesExactlyTheRectangleAndRefusesOneOutside) {
    platform::HeadlessDisplay display({4, 3}, DisplayLayout::kRgb565);
    // A picture with padded rows (pitch 10 for 8 bytes of pixels) to show the pitch is used.
    std::vector<uint8_t> picture(10 * 3);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint8_t>(i + 1);
    }
    // Right and bottom are exclusive, so this copies pixels 1 and 2 of rows 1 and 2. Row 1 starts
    // at byte 10 and pixel 1 is 2 bytes in: byte 12, which holds 13.
    ASSERT_TRUE(display.Upload(picture.data(), 10, {1, 1, 3, 3}));
    const std::vector<uint8_t> expected = {0, 0, 0,  0,  0,  0,  0, 0,  //
                                           0, 0, 13, 14, 15, 16, 0, 0,  //
                                           0, 0, 23, 24, 25, 26, 0, 0};
    EXPECT_EQ(display.Screen(), expected);
    EXPECT_EQ(display.ScreenPitch(), 8);

    // In turn: left below 0, right 5 past width 4, bottom 4 past height 3, zero width, and wholly
    // empty.
    const platform::PixelRect refused[] = {
        {-1, 0, 2, 2}, {0, 0, 5, 1}, {0, 2, 4, 4}, {2, 0, 2, 3}, {0, 0, 0, 0}};
    for (const auto& r : refused) {
        EXPECT_FALSE(display.Upload(picture.data(), 10, r)) << r.left << "," << r.top;
    }
    // A refused upload leaves no record and no partial copy.
    EXPECT_EQ(display.Uploads().size(), 1u);
    EXPECT_EQ(display.Screen(), expected);
}

TEST(HeadlessDisplay, CountsPresentsAndInjectsFaults) {
    platform::HeadlessDisplay display({2, 2}, DisplayLayout::kXrgb8888);
    EXPECT_TRUE(display.Present());
    display.FailNextPresent();
    EXPECT_FALSE(display.Present());
    EXPECT_TRUE(display.Present());
    // Three calls were made, but the failed one is not counted.
    EXPECT_EQ(display.PresentCount(), 2);

    EXPECT_FALSE(display.TakeContentsLost());
    display.LoseContents();
    EXPECT_TRUE(display.TakeContentsLost());
    // Taking the flag clears it, so one loss is reported once.
    EXPECT_FALSE(display.TakeContentsLost());
}

TEST(CreateDisplay, AWindowWithoutANativeSideGetsAnInMemoryDisplay) {
    platform::HeadlessWindowSystem system;
    auto window = system.CreateWindow({});
    auto display = platform::CreateDisplay(*window, {16, 8}, DisplayLayout::kBgr888);
    auto* headless = dynamic_cast<platform::HeadlessDisplay*>(display.get());
    // Stops here on a null cast, since the lines below dereference it.
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->GetPixelFormat().bit_count, 24);
    EXPECT_EQ(headless->Screen().size(), 16u * 8 * 3);
}

}  // namespace
