// Turns one character cell of Shift-JIS text into solid one-colour pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/font_record.h"
#include "platform/pixel_rect.h"

namespace platform {

// A byte plane the glyph is drawn into: a glyph pixel sets its byte to 1, other bytes stay.
struct RasterPlane {
    uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
};

class GlyphRasterizer {
  public:
    virtual ~GlyphRasterizer() = default;
    // Draws the character `cell` (one or two Shift-JIS bytes) in the face, cell height, weight
    // and escapement of `font`, with its cell's top-left corner at (x, y) of `plane`; the cell
    // turns about that corner by the escapement. Pixels outside the plane are dropped.
    virtual PixelRect DrawCell(const LogFontRecord& font, std::string_view cell, int x, int y,
                               const RasterPlane& plane) = 0;
};

// The process's rasteriser over the installed Japanese faces.
GlyphRasterizer& ProcessGlyphRasterizer();

// Begins finding the installed faces on a thread of their own; their first user waits for it.
// Once per process. Not beside SDL's video start, which switches the process's locale for a
// moment.
void StartFindingFonts();

}  // namespace platform
