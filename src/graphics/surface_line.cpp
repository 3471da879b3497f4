// The lightening lines of the rain and the grey display of an alpha plane.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/saturating_add.h"
#include "graphics/zero_bytes.h"

namespace {

using graphics::PixelView;

// Bresenham's walk from the first end point, both ends included: the longer axis steps every
// point (a tie walks x); the error starts at minus the longer length, gains twice the shorter
// one each step and, once 0 or more, steps the other axis and loses twice the longer one.
template <class Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot&& plot) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int step_x = x2 >= x1 ? 1 : -1, step_y = y2 >= y1 ? 1 : -1;
    const bool walk_y = dy > dx;
    const int longer = walk_y ? dy : dx, shorter = walk_y ? dx : dy;
    int error = -longer;
    int x = x1, y = y1;
    for (int i = 0; i <= longer; ++i) {
        plot(x, y);
        error += 2 * shorter;
        // All ones once the error reaches 0: the other axis steps without a branch, which the
        // irregular steps of a slanted line would mispredict.
        const int stepped = ~(error >> 31);
        (walk_y ? x : y) += (walk_y ? step_x : step_y) & stepped;
        error -= (2 * longer) & stepped;
        (walk_y ? y : x) += walk_y ? step_y : step_x;
    }
}

// Byte c moved toward white by level l is WeightT2(c, l) + l. Row l holds level l's 256 bytes
// together, so a line's lookups stay within four cache lines, where the t2 column's lie 256
// bytes apart.
using LightenRow = std::array<uint8_t, 256>;
const LightenRow* LightenRows() {
    static const std::array<LightenRow, 256> rows = [] {
        std::array<LightenRow, 256> made{};
        for (int l = 0; l < 256; ++l) {
            for (int c = 0; c < 256; ++c) {
                made[l][c] = static_cast<uint8_t>(
                    graphics::WeightT2(static_cast<uint8_t>(c), static_cast<uint8_t>(l)) + l);
            }
        }
        return made;
    }();
    return rows.data();
}

// One point moved toward white by level l; `lightened` is row l of LightenRows().
template <class F>
typename F::Pixel LightenPoint(typename F::Pixel p, int l, const uint8_t* lightened) {
    if constexpr (F::kCode == kSurfaceFormat555) {
        uint32_t out = 0;
        for (const int shift : {10, 5, 0}) {
            const int c = (p >> shift) & 0x1F;
            out |= static_cast<uint32_t>((c * (256 - l) + 31 * l) >> 8) << shift;
        }
        return static_cast<typename F::Pixel>(out);
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        const auto grey = static_cast<typename F::Pixel>((l >> 3) << 11 | (l >> 2) << 5 | l >> 3);
        return graphics::AddSaturating<F>(p, grey);
    } else {
        typename F::Pixel out = 0;
        for (int i = 0; i < F::kBytes; ++i) {
            const auto c = static_cast<uint8_t>(p >> (8 * i));
            out |= static_cast<typename F::Pixel>(lightened[c]) << (8 * i);
        }
        return out;
    }
}

// True when the plane holds a byte other than 0 at (x, y); a plane that does not reach there
// (an empty one included) leaves the point free.
bool Blocks(const CAlphaMap& plane, int x, int y) {
    const uint8_t* row = plane.GetRow(y);
    return row && x < plane.GetWidth() && row[x] != 0;
}

// How many of the view's rows above each row hold a plane byte other than 0 inside the view
// (one count past the last row): a point can be blocked only on such a row, and a line whose
// rows add none is drawn without looking at the plane.
std::vector<int> BlockingRowsAbove(const CAlphaMap& plane, const PixelView& view) {
    std::vector<int> above(static_cast<size_t>(std::max(view.height, 0)) + 1, 0);
    const int width = std::min(view.width, plane.GetWidth());
    const graphics::AllZeroFn all_zero = graphics::SelectAllZero();
    for (int y = 0; y < view.height; ++y) {
        const uint8_t* row = plane.GetRow(y);
        above[y + 1] = above[y] + (row != nullptr && width > 0 && !all_zero(row, width));
    }
    return above;
}

// Walks one line whose ends lie inside `view`; a point is left where `blocked` says so.
template <class F, class Blocked>
void LightenLine(const PixelView& view, int x1, int y1, int x2, int y2, int level,
                 Blocked&& blocked) {
    const int l = level & 255;
    const uint8_t* lightened = LightenRows()[l].data();
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (!blocked(x, y)) {
            uint8_t* at = view.Row(y) + x * F::kBytes;
            F::Store(at, LightenPoint<F>(F::Load(at), l, lightened));
        }
    });
}

}  // namespace

int CDirectDrawSurface::DrawLine(int x1, int y1, int x2, int y2, int level) {
    if (format_ == kSurfaceFormatNone) {
        return CDIB::DrawLine(x1, y1, x2, y2, level);
    }
    return DrawLineMasked(x1, y1, x2, y2, level, GetAlphaMap());
}

int CDirectDrawSurface::DrawLineMasked(int x1, int y1, int x2, int y2, int level,
                                       const CAlphaMap& mask) {
    if (format_ == kSurfaceFormatNone) {
        return CDIB::DrawLineMasked(x1, y1, x2, y2, level, mask);
    }
    if (ClipLine(x1, y1, x2, y2, 0, 0, GetWidth() - 1, GetHeight() - 1) < 0) {
        return 0;
    }
    const PixelView view = LockView();
    if (!view.pixels) {
        return 1;
    }
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        LightenLine<decltype(traits)>(view, x1, y1, x2, y2, level,
                                      [&](int x, int y) { return Blocks(mask, x, y); });
    });
    Unlock();
    return 0;
}

int CDirectDrawSurface::DrawLines(const SSurfaceLine* lines, int count) {
    if (format_ == kSurfaceFormatNone) {
        for (int i = 0; i < count; ++i) {
            CDIB::DrawLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, lines[i].level);
        }
        return 0;
    }
    const PixelView view = LockView();
    if (!view.pixels) {
        return 1;
    }
    const CAlphaMap& mask = GetAlphaMap();
    const std::vector<int> above = BlockingRowsAbove(mask, view);
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        for (int i = 0; i < count; ++i) {
            int x1 = lines[i].x1, y1 = lines[i].y1, x2 = lines[i].x2, y2 = lines[i].y2;
            if (ClipLine(x1, y1, x2, y2, 0, 0, view.width - 1, view.height - 1) < 0) {
                continue;
            }
            if (above[std::max(y1, y2) + 1] == above[std::min(y1, y2)]) {
                LightenLine<F>(view, x1, y1, x2, y2, lines[i].level,
                               [](int, int) { return false; });
            } else {
                LightenLine<F>(view, x1, y1, x2, y2, lines[i].level, [&](int x, int y) {
                    return above[y + 1] != above[y] && Blocks(mask, x, y);
                });
            }
        }
    });
    Unlock();
    return 0;
}

int CDIB::DrawLine(int x1, int y1, int x2, int y2, int level) {
    return DrawLineMasked(x1, y1, x2, y2, level, GetAlphaMap());
}

int CDIB::DrawLineMasked(int x1, int y1, int x2, int y2, int level, const CAlphaMap& mask) {
    if (ClipLine(x1, y1, x2, y2, 0, 0, GetWidth() - 1, GetHeight() - 1) < 0) {
        return 0;
    }
    WalkLine(x1, y1, x2, y2,
             [&](int x, int y) { BlendPixelMasked(x, y, static_cast<uint8_t>(level), mask); });
    return 0;
}

int CDirectDrawSurface::DrawAlphaMapGrey(int x, int y, int w, int h, const CAlphaMap& plane, int sx,
                                         int sy) {
    if (format_ == kSurfaceFormatNone) {
        return 0;
    }
    const PixelView view = LockView();
    if (!view.pixels) {
        return 1;
    }
    BltRect r = graphics::MakeBltRect(x, y, view.width, view.height, sx, sy, plane.GetWidth(),
                                      plane.GetHeight(), w, h);
    if (!ClipBlt(r)) {
        Unlock();
        return 1;
    }
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        for (int j = 0; j < r.outH; ++j) {
            const uint8_t* in = plane.GetRow(r.outSrcY + j) + r.outSrcX;
            uint8_t* out = view.At(r.outDstX, r.outDstY + j);
            for (int i = 0; i < r.outW; ++i) {
                uint8_t* at = out + i * F::kBytes;
                typename F::Pixel grey = F::Pack(in[i], in[i], in[i]);
                if constexpr (F::kCode == kSurfaceFormat8888) {
                    grey |= F::Load(at) & 0xFF000000u;  // the top byte is left
                }
                F::Store(at, grey);
            }
        }
    });
    Unlock();
    return 0;
}
