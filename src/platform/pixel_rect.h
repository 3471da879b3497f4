// A rectangle of pixels: left and top inclusive, right and bottom exclusive. The one type of
// the display's upload area, a glyph's ink and a surface's dirty area.
#pragma once

namespace platform {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

}  // namespace platform
