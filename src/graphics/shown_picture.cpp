/*
 * Holds a byte copy of the picture last uploaded and compares new frames with it row by row. Reset
 * sizes the copy and must come before the other calls index into it. Changes only reads the copy,
 * so Remember has to follow an upload, or the same rows are reported again.
 */
#include "graphics/shown_picture.h"

#include <cstring>

namespace graphics {

void ShownPicture::Reset(size_t row_bytes, int height) {
    row_bytes_ = row_bytes;
    height_ = height;
    bytes_.assign(row_bytes * static_cast<size_t>(height), 0);
}

platform::PixelRect ShownPicture::Changes(const uint8_t* pixels, ptrdiff_t pitch,
                                          int bytes_per_pixel,
                                          const platform::PixelRect& area) const {
    const size_t offset = static_cast<size_t>(area.left) * bytes_per_pixel;
    const size_t length = static_cast<size_t>(area.right - area.left) * bytes_per_pixel;
    const auto differs = [&](int y) {
        return std::memcmp(pixels + y * pitch + offset, Row(y) + offset, length) != 0;
    };
    int top = area.top;
    while (top < area.bottom && !differs(top)) {
        ++top;
    }
    if (top == area.bottom) {
        return {};
    }
    // Row top is known to differ, so this scan stops there at the latest and needs no bound of its
    // own. For area rows 10 to 20 with changes in rows 12 and 15, the result runs from 12 to 16,
    // bottom exclusive.
    int bottom = area.bottom;
    while (!differs(bottom - 1)) {
        --bottom;
    }
    return {area.left, top, area.right, bottom};
}

void ShownPicture::Remember(const uint8_t* pixels, ptrdiff_t pitch, int bytes_per_pixel,
                            const platform::PixelRect& area) {
    const size_t offset = static_cast<size_t>(area.left) * bytes_per_pixel;
    const size_t length = static_cast<size_t>(area.right - area.left) * bytes_per_pixel;
    for (int y = area.top; y < area.bottom; ++y) {
        std::memcpy(bytes_.data() + static_cast<size_t>(y) * row_bytes_ + offset,
                    pixels + y * pitch + offset, length);
    }
}

}  // namespace graphics
