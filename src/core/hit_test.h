// The point-in-rectangle test of every screen's hit testing.
#pragma once

namespace core {

// 1 when (x, y) lies in the rectangle, counting the right and bottom edges as inside: a
// rectangle of width w covers w + 1 columns.
constexpr int PointInRect(int x, int y, int left, int top, int width, int height) {
    return (x < left || y < top || x > left + width || y > top + height) ? 0 : 1;
}

}  // namespace core
