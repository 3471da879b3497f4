// The rotating zoom of the falling leaves: a source rectangle turned about its centre and
// scaled, nearest sample, colour-keyed, over the effect tables' sine and cosine.
#include <algorithm>
#include <cmath>

#include "graphics/direct_draw_surface.h"
#include "graphics/effect_tables.h"

namespace {

using graphics::PixelView;

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// Narrows the steps [first, end) to those i where low <= base + i * step < high.
void NarrowSpan(int64_t base, int64_t step, int64_t low, int64_t high, int64_t& first,
                int64_t& end) {
    int64_t from = first, to = end;
    if (step == 0) {
        if (base < low || base >= high) {
            to = from;
        }
    } else if (step > 0) {
        from = -FloorDiv(base - low, step);
        to = FloorDiv(high - 1 - base, step) + 1;
    } else {
        from = FloorDiv(base - high, -step) + 1;
        to = FloorDiv(base - low, -step) + 1;
    }
    first = std::max(first, from);
    end = std::max(first, std::min(end, to));
}

// 0 drawn; 1 zoom below 4; 2 wholly outside (or no trigonometry tables to turn by). Both
// views hold pixels of one format.
int RotateViews(const PixelView& dst, const PixelView& src, int x, int y, int sx, int sy, int w,
                int h, int angle, float zoom, const CAlphaMap* mask) {
    if (zoom < 4.0f) {
        return 1;
    }
    const CEffectTables& tables = GetEffectTables();
    if (tables.sine1024.size() < CEffectTables::kTrigSize ||
        tables.cosine1024.size() < CEffectTables::kTrigSize) {
        return 2;
    }
    // A turn is 1024 steps, so every angle lands on the tables.
    const int s = tables.sine1024[static_cast<size_t>(angle) & 1023];
    const int k = tables.cosine1024[static_cast<size_t>(angle) & 1023];
    const float j = 1024.0f / zoom;
    const int cx = x + w / 2, cy = y + h / 2;
    // Source positions relative to (sx, sy), in 16.16, of destination pixel (px, py). They are
    // evaluated at the surface's origin, far from a small picture's centre, so they are held
    // in 64 bits: at a zoom of 4 they pass 2^31.
    const auto u_at = [&](int px, int py) {
        const float t = j * static_cast<float>((px - cx) * k + (py - cy) * s) / 1024.0f;
        return static_cast<int64_t>((static_cast<float>(w / 2) + t) * 65536.0f);
    };
    const auto v_at = [&](int px, int py) {
        const float t = j * static_cast<float>((py - cy) * k - (px - cx) * s) / 1024.0f;
        return static_cast<int64_t>((static_cast<float>(h / 2) + t) * 65536.0f);
    };
    const int64_t u0 = u_at(0, 0), v0 = v_at(0, 0);
    const int64_t du_dx = u_at(1, 0) - u0, dv_dx = v_at(1, 0) - v0;
    const int64_t du_dy = u_at(0, 1) - u0, dv_dy = v_at(0, 1) - v0;

    const int r = std::max(static_cast<int>(zoom * static_cast<float>(w) / 2048.0f),
                           static_cast<int>(zoom * static_cast<float>(h) / 2048.0f));
    const int d = static_cast<int>(std::sqrt(2.0 * r * r));
    if (cx - d > dst.width || cy - d > dst.height || cx + d < 0 || cy + d < 0) {
        return 2;
    }
    const int left = std::max(cx - d, 0), top = std::max(cy - d, 0);
    const int right = std::min(cx + d, dst.width), bottom = std::min(cy + d, dst.height);
    // Samples stay inside the cell and inside the source surface, whatever cell is given.
    const int64_t u_min = int64_t{std::max(0, -sx)} << 16;
    const int64_t u_end = int64_t{std::min(w, src.width - sx)} << 16;
    const int64_t v_min = int64_t{std::max(0, -sy)} << 16;
    const int64_t v_end = int64_t{std::min(h, src.height - sy)} << 16;
    graphics::WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        for (int py = top; py < bottom; ++py) {
            const int64_t u_row = u0 + left * du_dx + py * du_dy;
            const int64_t v_row = v0 + left * dv_dx + py * dv_dy;
            // Only the steps whose sample lands inside the cell are walked.
            int64_t first = 0, end = right - left;
            NarrowSpan(u_row, du_dx, u_min, u_end, first, end);
            NarrowSpan(v_row, dv_dx, v_min, v_end, first, end);
            const uint8_t* mask_row = mask ? mask->GetRow(py) : nullptr;
            const int mask_end = mask_row ? std::min(mask->GetWidth(), right) : 0;
            int64_t u = u_row + first * du_dx, v = v_row + first * dv_dx;
            uint8_t* out = dst.At(left + static_cast<int>(first), py);
            for (int px = left + static_cast<int>(first); px < left + end;
                 ++px, u += du_dx, v += dv_dx, out += F::kBytes) {
                if (px < mask_end && mask_row[px] == 255) {
                    continue;
                }
                const typename F::Pixel p =
                    F::Load(src.At(sx + static_cast<int>(u >> 16), sy + static_cast<int>(v >> 16)));
                if (!F::IsColourKey(p)) {
                    F::Store(out, p);
                }
            }
        }
    });
    return 0;
}

}  // namespace

int CDirectDrawSurface::RotateZoomBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy,
                                      int w, int h, int angle, float zoom) {
    return RotateZoomBltMasked(x, y, source, sx, sy, w, h, angle, zoom, CAlphaMap{});
}

int CDirectDrawSurface::RotateZoomBltMasked(int x, int y, CDirectDrawSurface* source, int sx,
                                            int sy, int w, int h, int angle, float zoom,
                                            const CAlphaMap& mask) {
    if (source == nullptr) {
        return 3;
    }
    if (format_ == kSurfaceFormatNone) {
        return CDIB::RotateZoomBltMasked(x, y, *source, sx, sy, w, h, angle, zoom, mask);
    }
    if (zoom < 4.0f) {
        return 1;
    }
    const PixelView dst = LockView(), src = source->LockView();
    int result = 3;
    if (dst.pixels && src.pixels && src.format == dst.format) {
        result = RotateViews(dst, src, x, y, sx, sy, w, h, angle, zoom, &mask);
    }
    Unlock();
    source->Unlock();
    return result;
}

int CDIB::RotateZoomBlt(int x, int y, const CDIB& source, int sx, int sy, int w, int h, int angle,
                        float zoom) {
    return RotateZoomBltMasked(x, y, source, sx, sy, w, h, angle, zoom, CAlphaMap{});
}

int CDIB::RotateZoomBltMasked(int x, int y, const CDIB& source, int sx, int sy, int w, int h,
                              int angle, float zoom, const CAlphaMap& mask) {
    const PixelView dst = PictureView(), src = source.PictureView();
    if (!dst.pixels || !src.pixels) {
        return zoom < 4.0f ? 1 : 3;
    }
    return RotateViews(dst, src, x, y, sx, sy, w, h, angle, zoom, &mask);
}
