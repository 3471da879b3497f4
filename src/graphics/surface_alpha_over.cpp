// Alpha blits over a copy of another surface, done in one pass where nothing is clipped.
#include <algorithm>

#include "graphics/alpha_over_rows.h"
#include "graphics/blt_rect.h"
#include "graphics/direct_draw_surface.h"

namespace {

constexpr int kModeAlpha = 2;

}  // namespace

// Fills count cells of w by h, side by side from dx: each gets base's pixels from the same place,
// with the same source rectangle blended over them. The one-pass path and the pairs of Blt calls
// are two ways to that picture.
void CDirectDrawSurface::BltAlphaOverCells(int dx, int dy, int w, int h, int count,
                                           CDirectDrawSurface* base, CDirectDrawSurface* source,
                                           int sx, int sy) {
    const int width = GetWidth();
    // Counted in 64 bits, as j * w can pass the int range.
    const auto cell_x = [dx, w](int j) { return dx + static_cast<int64_t>(j) * w; };
    // A cell that crosses the right edge is narrowed: with width 640, dx 600 and w 30, cell 1
    // starts at 630 and keeps 10 pixels.
    const auto cell_width = [&](int j) {
        return static_cast<int>(std::min<int64_t>(w, width - cell_x(j)));
    };
    const int right = static_cast<int>(std::min<int64_t>(cell_x(count), width));
    // The cells lie in a row from dx: when the last starts inside, all do.
    const bool inside =
        count > 0 && w > 0 && dx >= 0 && cell_x(count - 1) < width &&
        graphics::InsideArea(dx, dy, right - dx, h, width, GetHeight()) && base &&
        graphics::InsideArea(dx, dy, right - dx, h, base->GetWidth(), base->GetHeight()) &&
        source &&
        graphics::InsideArea(sx, sy, cell_width(0), h, source->GetWidth(), source->GetHeight()) &&
        graphics::InsideArea(sx, sy, cell_width(0), h, source->GetAlphaMap().GetWidth(),
                             source->GetAlphaMap().GetHeight());
    // Neither picture may be this surface, whose pixels change as the rows are read, and the row
    // kernel used below is for 8888 alone.
    const bool one_pass = inside && source != this && base != this && IsMmxAvailable() != 0 &&
                          format_ == kSurfaceFormat8888 && base->format_ == format_ &&
                          source->format_ == format_ && surface_ && base->surface_ &&
                          source->surface_;
    uint8_t* const out = one_pass ? Pixels() : nullptr;
    const uint8_t* const under = one_pass ? base->Pixels() : nullptr;
    const uint8_t* const over = one_pass ? source->Pixels() : nullptr;
    // A null from any of the three Pixels calls also leads here; the locks are given back first
    // because Blt takes its own.
    if (!out || !under || !over) {
        if (one_pass) {
            Unlock();
            base->Unlock();
            source->Unlock();
        }
        for (int j = 0; j < count; ++j) {
            const int x = static_cast<int>(std::min<int64_t>(cell_x(j), INT32_MAX));
            // The copy must come first, since the blend mixes the source with what then lies in
            // this surface.
            Blt(x, dy, cell_width(j), h, base, x, dy, 0);
            Blt(x, dy, cell_width(j), h, source, sx, sy, kModeAlpha);
        }
        return;
    }
    const SurfaceRect area{dx, dy, right, dy + h};
    AddDirtyRect(area.left, area.top, area.right, area.bottom);
    NoteWritten(area);
    const graphics::BlendRowOverFn row = graphics::SelectBlendRowOverMmx8888();
    const CAlphaMap& plane = source->GetAlphaMap();
    const auto at = [](auto* pixels, int pitch, int x, int y) {
        return pixels + static_cast<ptrdiff_t>(y) * pitch + x * 4;
    };
    // Row by row across the cells, so that the base and this surface are read in order.
    for (int y = dy; y < dy + h; ++y) {
        // Each cell restarts at the same source row and weights; the plane holds one byte a pixel,
        // so sx is added unscaled.
        const uint8_t* cell = at(over, source->desc_.pitch, sx, sy + (y - dy));
        const uint8_t* weights = plane.GetRow(sy + (y - dy)) + sx;
        for (int j = 0; j < count; ++j) {
            const int x = static_cast<int>(cell_x(j));
            row(at(out, desc_.pitch, x, y), at(under, base->desc_.pitch, x, y), cell, weights,
                cell_width(j));
        }
    }
    Unlock();
    base->Unlock();
    source->Unlock();
}
