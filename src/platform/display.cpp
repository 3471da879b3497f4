/*
 * Gives the size and channel masks of each pixel layout, reads the wanted layout from the
 * environment, and opens a display for it. RequestedDisplayLayout only picks the layout; the
 * caller hands it on to CreateDisplay, which chooses the kind of display by the window.
 */
#include "platform/display.h"

#include <cstdlib>
#include <string_view>

#include "platform/dev_log.h"
#include "platform/headless/headless_display.h"
#include "platform/sdl/sdl_display.h"

namespace platform {

int BytesPerPixel(DisplayLayout layout) {
    switch (layout) {
        case DisplayLayout::kXrgb8888:
            return 4;
        case DisplayLayout::kBgr888:
            return 3;
        case DisplayLayout::kRgb565:
        case DisplayLayout::kRgb555:
            return 2;
    }
    // Reached only by a value outside the enum.
    return 4;
}

DisplayPixelFormat DescribeLayout(DisplayLayout layout) {
    switch (layout) {
        case DisplayLayout::kXrgb8888:
            return {32, 0xFF0000, 0xFF00, 0xFF};
        case DisplayLayout::kBgr888:
            return {24, 0xFF0000, 0xFF00, 0xFF};
        case DisplayLayout::kRgb565:
            return {16, 0xF800, 0x7E0, 0x1F};
        // Uses 15 bits for colour but counts 16, as a pixel still fills two bytes.
        case DisplayLayout::kRgb555:
            return {16, 0x7C00, 0x3E0, 0x1F};
    }
    return {};
}

DisplayLayout ParseDisplayLayout(const char* setting) {
    // Unset and empty both mean the default and give no warning.
    if (setting == nullptr || *setting == '\0') {
        return DisplayLayout::kXrgb8888;
    }
    const std::string_view value(setting);
    if (value == "8888") {
        return DisplayLayout::kXrgb8888;
    }
    if (value == "888") {
        return DisplayLayout::kBgr888;
    }
    if (value == "565") {
        return DisplayLayout::kRgb565;
    }
    if (value == "555") {
        return DisplayLayout::kRgb555;
    }
    DevLog(LogLevel::kWarning, LogChannel::kPlatform,
           "SORVELT_DISPLAY_FORMAT=%s is not one of 8888, 888, 565, 555; using 8888", setting);
    return DisplayLayout::kXrgb8888;
}

DisplayLayout RequestedDisplayLayout() {
    return ParseDisplayLayout(std::getenv("SORVELT_DISPLAY_FORMAT"));
}

std::unique_ptr<Display> CreateDisplay(Window& window, Size size, DisplayLayout layout) {
    // A window with no native handle has no desktop side to draw on, so its picture stays in
    // memory.
    if (window.NativeHandle() == nullptr) {
        return std::make_unique<HeadlessDisplay>(size, layout);
    }
    return SdlDisplay::Open(window, size, layout);
}

}  // namespace platform
