/*
 * Fits the picture into the window and maps window points back through the same rectangle.
 * LetterboxRect cross-multiplies in 64 bits to pick the side to shrink. WindowToLogical subtracts
 * the bar, then scales what is left.
 */
#include "platform/letterbox.h"

#include <cstdint>

namespace platform {

namespace {
// Floor division, so points left of or above the picture stay negative.
int FloorDiv(int64_t a, int64_t b) {
    // With b above zero, -1 over 3 gives -1, where plain division gives 0.
    return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}
}  // namespace

Rect LetterboxRect(Size window, Size logical) {
    if (window.width <= 0 || window.height <= 0 || logical.width <= 0 || logical.height <= 0) {
        return {0, 0, window.width, window.height};
    }
    // Compare window.w / window.h with logical.w / logical.h without rounding.
    const int64_t wide = int64_t{window.width} * logical.height;
    const int64_t tall = int64_t{window.height} * logical.width;
    Rect area{0, 0, window.width, window.height};
    if (wide > tall) {
        // For a 1920x1080 window and a 640x480 picture, wide is 921600 and tall 691200, so the
        // width becomes 691200 / 480 = 1440 and x 240.
        area.width = static_cast<int>(tall / logical.height);
        area.x = (window.width - area.width) / 2;
    } else if (wide < tall) {
        area.height = static_cast<int>(wide / logical.width);
        area.y = (window.height - area.height) / 2;
    }
    return area;
}

Point WindowToLogical(Point point, Size window, Size logical) {
    const Rect area = LetterboxRect(window, logical);
    // In a very thin window a side of the area can round down to zero, which must not become a
    // divisor.
    if (area.width <= 0 || area.height <= 0 || logical.width <= 0 || logical.height <= 0) {
        return point;
    }
    return {FloorDiv(int64_t{point.x - area.x} * logical.width, area.width),
            FloorDiv(int64_t{point.y - area.y} * logical.height, area.height)};
}

}  // namespace platform
