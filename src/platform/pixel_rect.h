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

// `into` widened to hold `add` too; an empty rectangle adds nothing.
inline void UniteRect(PixelRect& into, const PixelRect& add) {
    if (add.empty()) {
        return;
    }
    if (into.empty()) {
        into = add;
        return;
    }
    into.left = add.left < into.left ? add.left : into.left;
    into.top = add.top < into.top ? add.top : into.top;
    into.right = add.right > into.right ? add.right : into.right;
    into.bottom = add.bottom > into.bottom ? add.bottom : into.bottom;
}

}  // namespace platform
