// Where the rotating zoom samples: the source position of destination pixel (px, py), in
// 16.16 relative to the cell's corner, is (u0 + px * du_dx + py * du_dy, v0 + px * dv_dx +
// py * dv_dy), and only the square of half-side `half` about (cx, cy) is drawn.
#pragma once

#include <cstdint>

namespace graphics {

struct RotateTurn {
    int64_t u0, v0;
    int64_t du_dx, dv_dx, du_dy, dv_dy;
    int cx, cy;
    int half;
};

// The turn of a w x h cell placed at (x, y), by `angle` (1024 a turn) and `zoom` (1024 keeps
// its size), over the effect tables' sine and cosine; false when the tables are not built.
bool MakeRotateTurn(int x, int y, int w, int h, int angle, float zoom, RotateTurn& turn);

}  // namespace graphics
