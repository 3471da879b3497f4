// The stretched copy and the additive stretch of the snow flakes, nearest sample, on surfaces
// and on their picture twins.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/direct_draw_surface.h"
#include "graphics/stretch_add_rows.h"

namespace {

using graphics::PixelView;

// The stretch of `length` destination positions from `start` over `source_length` source
// positions from `source_start`: position i samples source_start + i * source_length /
// length. Cut to the positions inside the destination (0 to area) and the source (0 to
// source_area); false when none is left.
struct StretchSpan {
    int first = 0, end = 0;  // positions relative to start
};

bool CutStretch(int start, int length, int area, int source_start, int source_length,
                int source_area, StretchSpan& out) {
    const int64_t n = length, m = source_length;
    // The first position whose sample is at least 0 and the first one whose sample reaches
    // the source's end; samples grow with the position.
    const auto first_reaching = [&](int64_t value) {
        const int64_t need = value - source_start;  // i * m / n >= need
        if (need <= 0) {
            return int64_t{0};
        }
        return (need * n + m - 1) / m;
    };
    const int64_t first = std::max({int64_t{0}, -int64_t{start}, first_reaching(0)});
    const int64_t end = std::min({n, int64_t{area} - start, first_reaching(int64_t{source_area})});
    if (first >= end) {
        return false;
    }
    out.first = static_cast<int>(first);
    out.end = static_cast<int>(end);
    return true;
}

// 0 drawn; 2 nothing left. Both views hold pixels of one format.
int StretchViews(const PixelView& dst, const PixelView& src, int dx, int dy, int dw, int dh, int sx,
                 int sy, int sw, int sh) {
    StretchSpan cols, rows;
    if (sw < 1 || sh < 1 || !CutStretch(dx, dw, dst.width, sx, sw, src.width, cols) ||
        !CutStretch(dy, dh, dst.height, sy, sh, src.height, rows)) {
        return 2;
    }
    // A stretch within one surface reads from a copy, so no pixel is read after it was written.
    std::vector<uint8_t> copy;
    PixelView from = src;
    if (src.pixels == dst.pixels) {
        copy.assign(src.pixels, src.pixels + static_cast<size_t>(src.pitch) * src.height);
        from.pixels = copy.data();
    }
    const int bytes = graphics::BytesPerPixel(dst.format);
    std::vector<int> column(static_cast<size_t>(cols.end - cols.first));
    for (int i = cols.first; i < cols.end; ++i) {
        column[static_cast<size_t>(i - cols.first)] =
            static_cast<int>(sx + int64_t{i} * sw / dw) * bytes;
    }
    graphics::WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        for (int j = rows.first; j < rows.end; ++j) {
            const uint8_t* in = from.Row(static_cast<int>(sy + int64_t{j} * sh / dh));
            uint8_t* out = dst.At(dx + cols.first, dy + j);
            for (const int offset : column) {
                std::memcpy(out, in + offset, F::kBytes);
                out += F::kBytes;
            }
        }
    });
    return 0;
}

// The part r (clipped already) of the whole source stretched to dw x dh and added to dst;
// pixels whose mask byte is 255 are left (a null or empty mask masks nothing).
void StretchAddViews(const PixelView& dst, const PixelView& src, const BltRect& r, int dw, int dh,
                     const CAlphaMap* mask) {
    const uint32_t step_x = (static_cast<uint32_t>(src.width) << 16) / static_cast<uint32_t>(dw);
    const uint32_t step_y = (static_cast<uint32_t>(src.height) << 16) / static_cast<uint32_t>(dh);
    // Pixels with mask byte 255 split a row into runs that are added.
    const int mask_width = mask ? mask->GetWidth() : 0;
    const auto is_masked = [mask_width](const uint8_t* mask_row, int x) {
        return x < mask_width && mask_row[x] == 255;
    };
    graphics::WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        graphics::StretchAddRowFn add_row = graphics::StretchAddRowScalar<F>;
        if constexpr (F::kCode == kSurfaceFormat8888) {
            add_row = graphics::SelectStretchAddRow8888();
        }
        for (int j = 0; j < r.outH; ++j) {
            const int y = r.outDstY + j;
            const uint8_t* in = src.Row(static_cast<int>((r.outSrcY + j) * step_y >> 16));
            uint8_t* out = dst.At(r.outDstX, y);
            const uint8_t* mask_row = mask ? mask->GetRow(y) : nullptr;
            if (mask_row == nullptr) {
                add_row(out, in, r.outW, static_cast<uint32_t>(r.outSrcX), step_x);
                continue;
            }
            for (int i = 0; i < r.outW;) {
                if (is_masked(mask_row, r.outDstX + i)) {
                    ++i;
                    continue;
                }
                int end = i + 1;
                while (end < r.outW && !is_masked(mask_row, r.outDstX + end)) {
                    ++end;
                }
                add_row(out + i * F::kBytes, in, end - i, static_cast<uint32_t>(r.outSrcX + i),
                        step_x);
                i = end;
            }
        }
    });
}

// What is left of a dw x dh picture at (dx, dy) on a width x height target; false for nothing.
bool ClipStretchAdd(int dx, int dy, int dw, int dh, int width, int height, BltRect& r) {
    r = graphics::MakeFillRect(dx, dy, dw, dh, width, height);
    return graphics::ClipBltRect(r) != 0;
}

}  // namespace

int CDirectDrawSurface::StretchBlt(int dx, int dy, int dw, int dh, CDirectDrawSurface* source,
                                   int sx, int sy, int sw, int sh) {
    if (format_ == kSurfaceFormatNone) {
        if (source) {
            CDIB::StretchBlt(dx, dy, dw, dh, *source, sx, sy, sw, sh);
        }
        return 0;
    }
    if (dw < 1 || dh < 1) {
        return 1;
    }
    if (source == nullptr || source->format_ != format_) {
        return 2;
    }
    const PixelView dst = LockView(), src = source->LockView();
    const int result =
        dst.pixels && src.pixels ? StretchViews(dst, src, dx, dy, dw, dh, sx, sy, sw, sh) : 2;
    Unlock();
    source->Unlock();
    return result;
}

int CDIB::StretchBlt(int dx, int dy, int dw, int dh, const CDIB& source, int sx, int sy, int sw,
                     int sh) {
    const PixelView dst = PictureView(), src = source.PictureView();
    if (dw < 1 || dh < 1) {
        return 1;
    }
    return dst.pixels && src.pixels ? StretchViews(dst, src, dx, dy, dw, dh, sx, sy, sw, sh) : 2;
}

int CDirectDrawSurface::StretchBltAdd(int dx, int dy, int dw, int dh, CDirectDrawSurface* source) {
    static const CAlphaMap no_mask;  // one empty plane for every unmasked call
    return StretchBltAddMasked(dx, dy, dw, dh, source, no_mask);
}

int CDirectDrawSurface::StretchBltAddMasked(int dx, int dy, int dw, int dh,
                                            CDirectDrawSurface* source, const CAlphaMap& mask) {
    if (format_ == kSurfaceFormatNone) {
        return source ? CDIB::StretchBltAdd(dx, dy, dw, dh, *source) : 2;
    }
    if (dw < 1 || dh < 1) {
        return 3;
    }
    BltRect r;
    if (!ClipStretchAdd(dx, dy, dw, dh, GetWidth(), GetHeight(), r)) {
        return 3;
    }
    const PixelView dst = LockView();
    if (!dst.pixels) {
        return 1;
    }
    const PixelView src = source ? source->LockView() : PixelView{};
    int result = 2;
    if (src.pixels && src.format == dst.format) {
        StretchAddViews(dst, src, r, dw, dh, mask.IsEmpty() ? nullptr : &mask);
        result = 0;
    }
    Unlock();
    if (source) {
        source->Unlock();
    }
    return result;
}

int CDIB::StretchBltAdd(int dx, int dy, int dw, int dh, const CDIB& source) {
    const PixelView dst = PictureView(), src = source.PictureView();
    if (dw < 1 || dh < 1) {
        return 3;
    }
    if (!dst.pixels) {
        return 1;
    }
    if (!src.pixels) {
        return 2;
    }
    BltRect r;
    if (!ClipStretchAdd(dx, dy, dw, dh, dst.width, dst.height, r)) {
        return 3;
    }
    StretchAddViews(dst, src, r, dw, dh, nullptr);
    return 0;
}
