// The rotating zoom of the falling leaves: a source rectangle turned about its centre and
// scaled, nearest sample, colour-keyed, over the effect tables' sine and cosine.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "graphics/direct_draw_surface.h"
#include "graphics/effect_tables.h"
#include "graphics/rotate_spans.h"
#include "graphics/rotate_turn.h"

namespace graphics {

bool MakeRotateTurn(int x, int y, int w, int h, int angle, float zoom, RotateTurn& turn) {
    const CEffectTables& tables = GetEffectTables();
    if (tables.sine1024.size() < CEffectTables::kTrigSize ||
        tables.cosine1024.size() < CEffectTables::kTrigSize) {
        return false;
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
    turn.u0 = u_at(0, 0);
    turn.v0 = v_at(0, 0);
    turn.du_dx = u_at(1, 0) - turn.u0;
    turn.dv_dx = v_at(1, 0) - turn.v0;
    turn.du_dy = u_at(0, 1) - turn.u0;
    turn.dv_dy = v_at(0, 1) - turn.v0;

    const int r = std::max(static_cast<int>(zoom * static_cast<float>(w) / 2048.0f),
                           static_cast<int>(zoom * static_cast<float>(h) / 2048.0f));
    turn.half = static_cast<int>(std::sqrt(2.0 * r * r));
    turn.cx = cx;
    turn.cy = cy;
    return true;
}

}  // namespace graphics

namespace {

using graphics::PixelView;

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// floor((a + k * d) / s) for s > 0 and the rows k = 0, 1, 2, ..., exact, with one division
// pair at the start and none per row: the quotient and remainder carry from row to row.
class FloorSteps {
  public:
    FloorSteps(int64_t a, int64_t d, int64_t s)
        : s_(s), q_(FloorDiv(a, s)), r_(a - q_ * s), dq_(FloorDiv(d, s)), dr_(d - dq_ * s) {}

    int64_t Value() const { return q_; }
    void NextRow() {
        r_ += dr_;
        const bool carry = r_ >= s_;
        q_ += dq_ + carry;
        r_ -= carry ? s_ : 0;
    }

  private:
    int64_t s_, q_, r_, dq_, dr_;
};

// The steps i of each row whose sample base + i * step lies in [low, high), as [First, End),
// where a row's base is the one above it plus row_step. The bounds follow from row to row
// without dividing. A step of 0 limits no step: its rows are all inside or all outside, and
// RowsInside keeps the walk to those inside.
class StepRange {
  public:
    StepRange(int64_t step, int64_t low, int64_t high, int64_t base, int64_t row_step)
        : first_(step > 0   ? FloorSteps(low - base + step - 1, -row_step, step)
                 : step < 0 ? FloorSteps(base - high - step, row_step, -step)
                            : FloorSteps(-kNoLimit, 0, 1)),
          end_(step > 0   ? FloorSteps(high - 1 - base + step, -row_step, step)
               : step < 0 ? FloorSteps(base - low - step, row_step, -step)
                          : FloorSteps(kNoLimit, 0, 1)) {}

    int64_t First() const { return first_.Value(); }
    int64_t End() const { return end_.Value(); }
    void NextRow() {
        first_.NextRow();
        end_.NextRow();
    }

  private:
    // Beyond any step of any row, and far from overflowing when moved by a row.
    static constexpr int64_t kNoLimit = int64_t{1} << 40;
    FloorSteps first_, end_;
};

// Narrows the rows [first, end) (counted from the walk's first row) to those whose sample
// base + row * row_step lies in [low, high), for an axis that does not move along a row.
void RowsInside(int64_t base, int64_t row_step, int64_t low, int64_t high, int64_t& first,
                int64_t& end) {
    if (row_step == 0 && (base < low || base >= high)) {
        end = first;
        return;
    }
    const StepRange rows(row_step, low, high, base, 0);
    first = std::max(first, rows.First());
    end = std::max(first, std::min(end, rows.End()));
}

// The span kernel for views of format F: the vector form where it exists and can address the
// whole source, and never when the destination is the source itself.
template <class F>
graphics::RotateSpansFn PickRotateSpans(const PixelView& dst, const PixelView& src) {
    constexpr int kMaxSide = 1 << 15;
    if constexpr (F::kCode == kSurfaceFormat8888) {
        if (src.pixels != dst.pixels && src.width < kMaxSide && src.height < kMaxSide &&
            int64_t{src.pitch} * src.height < (int64_t{1} << 31)) {
            return graphics::SelectRotateSpans8888();
        }
    }
    return graphics::RotateSpansScalar<F>;
}

// 0 drawn; 1 zoom below 4; 2 wholly outside (or no trigonometry tables to turn by). Both
// views hold pixels of one format.
int RotateViews(const PixelView& dst, const PixelView& src, int x, int y, int sx, int sy, int w,
                int h, int angle, float zoom, const CAlphaMap* mask) {
    if (zoom < 4.0f) {
        return 1;
    }
    graphics::RotateTurn turn;
    if (!graphics::MakeRotateTurn(x, y, w, h, angle, zoom, turn)) {
        return 2;
    }
    const int cx = turn.cx, cy = turn.cy, d = turn.half;
    if (cx - d > dst.width || cy - d > dst.height || cx + d < 0 || cy + d < 0) {
        return 2;
    }
    const int64_t u0 = turn.u0, v0 = turn.v0;
    const int64_t du_dx = turn.du_dx, dv_dx = turn.dv_dx, du_dy = turn.du_dy, dv_dy = turn.dv_dy;
    const int left = std::max(cx - d, 0), top = std::max(cy - d, 0);
    const int right = std::min(cx + d, dst.width), bottom = std::min(cy + d, dst.height);
    // Samples stay inside the cell and inside the source surface, whatever cell is given.
    const int64_t u_min = int64_t{std::max(0, -sx)} << 16;
    const int64_t u_end = int64_t{std::min(w, src.width - sx)} << 16;
    const int64_t v_min = int64_t{std::max(0, -sy)} << 16;
    const int64_t v_end = int64_t{std::min(h, src.height - sy)} << 16;
    const uint8_t* const dst_end =
        dst.Row(dst.height - 1) + ptrdiff_t{dst.width} * graphics::BytesPerPixel(dst.format);
    const graphics::RotateSource source{src.pixels, src.pitch, du_dx, dv_dx, dst_end};
    graphics::WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        const graphics::RotateSpansFn draw = PickRotateSpans<F>(dst, src);
        // The spans go to the kernel a batch at a time.
        constexpr int kBatch = 64;
        graphics::RotateSpan spans[kBatch];
        int count = 0;
        uint8_t* const pixels = dst.pixels;
        const ptrdiff_t pitch = dst.pitch;
        const auto add = [&](int px, int py, int n, int64_t u, int64_t v) {
            uint8_t* const out = pixels + py * pitch + px * F::kBytes;
            __builtin_prefetch(out, 1);
            __builtin_prefetch(out + (n - 1) * F::kBytes, 1);
            spans[count++] = {out, n, u, v};
            if (count == kBatch) {
                draw(spans, count, source);
                count = 0;
            }
        };
        const int mask_width = mask ? mask->GetWidth() : 0;
        int64_t u_row = u0 + left * du_dx + top * du_dy;
        int64_t v_row = v0 + left * dv_dx + top * dv_dy;
        int64_t first_row = 0, end_row = bottom - top;
        if (du_dx == 0) {
            RowsInside(u_row, du_dy, u_min, u_end, first_row, end_row);
        }
        if (dv_dx == 0) {
            RowsInside(v_row, dv_dy, v_min, v_end, first_row, end_row);
        }
        u_row += first_row * du_dy;
        v_row += first_row * dv_dy;
        StepRange u_steps(du_dx, u_min, u_end, u_row, du_dy);
        StepRange v_steps(dv_dx, v_min, v_end, v_row, dv_dy);
        const int64_t row_width = right - left;
        for (int py = top + static_cast<int>(first_row); py < top + end_row;
             ++py, u_row += du_dy, v_row += dv_dy, u_steps.NextRow(), v_steps.NextRow()) {
            // Only the steps whose sample lands inside the cell are walked.
            const int64_t first = std::max({int64_t{0}, u_steps.First(), v_steps.First()});
            const int64_t end = std::min({row_width, u_steps.End(), v_steps.End()});
            if (first >= end) {
                continue;
            }
            // The samples in the source's own coordinates, from the first step walked.
            const int64_t u = u_row + first * du_dx + (int64_t{sx} << 16);
            const int64_t v = v_row + first * dv_dx + (int64_t{sy} << 16);
            const int from = left + static_cast<int>(first), to = left + static_cast<int>(end);
            const uint8_t* mask_row = mask_width > 0 ? mask->GetRow(py) : nullptr;
            if (!mask_row) {
                add(from, py, to - from, u, v);
                continue;
            }
            // Pixels whose mask byte is 255 are left; the runs between them are drawn.
            const int mask_end = std::min(mask_width, to);
            const auto is_masked = [&](int px) { return px < mask_end && mask_row[px] == 255; };
            for (int px = from; px < to;) {
                if (is_masked(px)) {
                    ++px;
                    continue;
                }
                int run_end = px + 1;
                while (run_end < to && !is_masked(run_end)) {
                    ++run_end;
                }
                const int64_t step = px - from;
                add(px, py, run_end - px, u + step * du_dx, v + step * dv_dx);
                px = run_end;
            }
        }
        draw(spans, count, source);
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
