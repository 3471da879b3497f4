// A rectangle of pixels in one of the four formats: the locked pixels of a surface, or the
// 24-bit picture of a CDIB seen as format 888. The blends, stretches and rotations are written
// once over views, so a surface and its picture twin share one implementation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/surface_format.h"
#include "platform/pixel_rect.h"

// The graphics layer's name for a rectangle of pixels (right and bottom exclusive).
using SurfaceRect = platform::PixelRect;

namespace graphics {

struct PixelView {
    uint8_t* pixels = nullptr;  // first pixel of the top row; null: nothing to draw in
    int pitch = 0;              // bytes from one row to the next
    int width = 0;
    int height = 0;
    SurfaceFormat format = kSurfaceFormatNone;

    uint8_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
    uint8_t* At(int x, int y) const { return Row(y) + x * BytesPerPixel(format); }
    bool SameSize(const PixelView& other) const {
        return width == other.width && height == other.height;
    }
    // Whether the rows of w pixels from column x follow one another with no gap, so that they
    // can be walked as one long row.
    bool RowsFollowOn(int x, int w) const { return x == 0 && w * BytesPerPixel(format) == pitch; }
};

}  // namespace graphics
