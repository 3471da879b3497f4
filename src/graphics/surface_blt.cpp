// The copy, colour-key and alpha blits between surfaces.
#include <algorithm>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/copy_rows.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/picture_log.h"

namespace {

constexpr int kModeAlpha = 2;

// The weight of every alpha byte, worked out once per call: 16-bit weights (0 to 256) for
// the 16-bit formats and byte weights for the byte formats. Without an opacity the byte
// weight is the alpha itself; with one, both come from (o * a') >> 8, o and a' being the
// opacity and the alpha raised by one unless 0.
struct Weights {
    uint16_t wide[256];
    uint8_t byte[256];
    bool byteIsAlpha;

    Weights(int opacity, bool withOpacity) : byteIsAlpha(!withOpacity) {
        for (int a = 0; a < 256; ++a) {
            wide[a] = static_cast<uint16_t>((opacity * (a + (a != 0))) >> 8);
            byte[a] = withOpacity ? static_cast<uint8_t>(std::min<int>(255, wide[a]))
                                  : static_cast<uint8_t>(a);
        }
    }
};

template <class F>
void BlendRect(uint8_t* dst, int dst_pitch, const uint8_t* src, int src_pitch, const uint8_t* alpha,
               int alpha_pitch, int w, int h, const Weights& weights, bool mmx) {
    if constexpr (F::kBytes == 2) {
        // The MMX path of the 16-bit formats gives the plain values, so one mix serves both.
        std::vector<uint16_t> row(w);
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = alpha + static_cast<ptrdiff_t>(y) * alpha_pitch;
            std::transform(a, a + w, row.begin(), [&](uint8_t v) { return weights.wide[v]; });
            graphics::MixRow16<F>(dst + static_cast<ptrdiff_t>(y) * dst_pitch,
                                  src + static_cast<ptrdiff_t>(y) * src_pitch, row.data(), w);
        }
    } else {
        graphics::BlendRowFn blend_row = graphics::BlendRowPlain<F::kBytes>;
        if (mmx) {
            blend_row = F::kBytes == 4 ? graphics::SelectBlendRowMmx8888()
                                       : graphics::BlendRowMmxScalar<F::kBytes>;
        }
        std::vector<uint8_t> row(weights.byteIsAlpha ? 0 : w);
        uint8_t* const row_bytes = row.data();
        const uint8_t* const table = weights.byte;
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = alpha + static_cast<ptrdiff_t>(y) * alpha_pitch;
            if (!weights.byteIsAlpha) {
                // Locals only: a byte store may alias anything the loop would otherwise reload.
                for (int x = 0; x < w; ++x) {
                    row_bytes[x] = table[a[x]];
                }
                a = row_bytes;
            }
            blend_row(dst + static_cast<ptrdiff_t>(y) * dst_pitch,
                      src + static_cast<ptrdiff_t>(y) * src_pitch, a, w);
        }
    }
}

// True when (x, y, w, h) lies inside a w_area x h_area area.
bool InsideArea(int x, int y, int w, int h, int w_area, int h_area) {
    return w > 0 && h > 0 && x >= 0 && y >= 0 && x <= w_area - w && y <= h_area - h;
}

}  // namespace

int CDirectDrawSurface::ClipBlt(BltRect& r) {
    return graphics::ClipBltRect(r);
}

bool CDirectDrawSurface::LockPair(CDirectDrawSurface& source, uint8_t*& dst, uint8_t*& src) {
    // Bytes are only moved between stores of one format: another format's rows would be read
    // with the wrong pixel size, past their end.
    if (format_ != source.format_ || !graphics::IsPixelFormat(format_)) {
        return false;
    }
    dst = Lock();
    src = source.Lock();
    if (!dst || !src) {
        UnlockPair(source);
        return false;
    }
    return true;
}

void CDirectDrawSurface::UnlockPair(CDirectDrawSurface& source) {
    Unlock();
    source.Unlock();
}

int CDirectDrawSurface::Blt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx,
                            int sy, int mode) {
    if (format_ == kSurfaceFormatNone) {
        if (source) {
            CDIB::Blt(dx, dy, w, h, *source, sx, sy, mode);
        }
        return 0;
    }
    if (!source || !surface_ || !source->surface_) {
        return 3;
    }
    uint8_t *dst, *src;
    if (!LockPair(*source, dst, src)) {
        return 1;
    }
    BltRect r = graphics::MakeBltRect(dx, dy, desc_.width, desc_.height, sx, sy,
                                      source->desc_.width, source->desc_.height, w, h);
    if (!ClipBlt(r)) {
        UnlockPair(*source);
        return 1;
    }
    AddDirtyRect(r.outDstX, r.outDstY, r.outDstX + r.outW, r.outDstY + r.outH);
    if (mode == kModeAlpha) {
        UnlockPair(*source);
        InnerAlphaBlt(r.outDstX, r.outDstY, r.outW, r.outH, source, r.outSrcX, r.outSrcY);
        return 0;
    }
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        graphics::CopyRect<F>(
            dst + static_cast<ptrdiff_t>(r.outDstY) * desc_.pitch + r.outDstX * F::kBytes,
            desc_.pitch,
            src + static_cast<ptrdiff_t>(r.outSrcY) * source->desc_.pitch + r.outSrcX * F::kBytes,
            source->desc_.pitch, r.outW, r.outH, mode != 0);
    });
    UnlockPair(*source);
    return 0;
}

int CDirectDrawSurface::InnerAlphaBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source,
                                      int sx, int sy) {
    if (format_ == kSurfaceFormatNone) {
        return source ? CDIB::InnerAlphaBlt(dx, dy, w, h, *source, sx, sy) : 1;
    }
    if (source == this) {
        return 4;
    }
    if (!source || !InsideArea(dx, dy, w, h, GetWidth(), GetHeight()) ||
        !InsideArea(sx, sy, w, h, source->GetWidth(), source->GetHeight())) {
        return 1;
    }
    return AlphaBlend(dx, dy, w, h, *source, sx, sy, 256, false);
}

int CDirectDrawSurface::BitBltAlpha(int dx, int dy, int w, int h, CDirectDrawSurface* source,
                                    int sx, int sy, int opacity) {
    if (source == this) {
        return 4;
    }
    if (!source) {
        return 1;
    }
    BltRect r = graphics::MakeBltRect(dx, dy, GetWidth(), GetHeight(), sx, sy, source->GetWidth(),
                                      source->GetHeight(), w, h);
    if (!ClipBlt(r)) {
        return 1;
    }
    const int o = std::clamp(opacity, 0, 255);
    return AlphaBlend(r.outDstX, r.outDstY, r.outW, r.outH, *source, r.outSrcX, r.outSrcY,
                      o + (o != 0), true);
}

int CDirectDrawSurface::AlphaBlend(int dx, int dy, int w, int h, CDirectDrawSurface& source, int sx,
                                   int sy, int opacity, bool withOpacity) {
    const bool mmx = IsMmxAvailable() != 0;
    if (!graphics::IsPixelFormat(format_)) {
        // This blend has no twin on the picture: a format-0 surface draws nothing.
        if (!withOpacity) {
            graphics::LogBadPicture(
                mmx ? "CDirectDrawSurface::InnerAlphaBlt(MMX on)で謎のピクセルフォーマットが…"
                    : "CDirectDrawSurface::InnerAlphaBlt(MMX off)で謎のピクセルフォーマットが…");
        } else if (!mmx) {
            graphics::LogBadPicture(
                "CDirectDrawSurface::BitBltAlpha(MMX off)で謎のピクセルフォーマットが…");
        }
        return 0;
    }
    const CAlphaMap& plane = source.GetAlphaMap();
    if (plane.IsEmpty() || sx + w > plane.GetWidth() || sy + h > plane.GetHeight()) {
        return 5;
    }
    uint8_t *dst, *src;
    if (!LockPair(source, dst, src)) {
        return 1;
    }
    const Weights weights(opacity, withOpacity);
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        BlendRect<F>(dst + static_cast<ptrdiff_t>(dy) * desc_.pitch + dx * F::kBytes, desc_.pitch,
                     src + static_cast<ptrdiff_t>(sy) * source.desc_.pitch + sx * F::kBytes,
                     source.desc_.pitch, plane.GetRow(sy) + sx, plane.GetWidth(), w, h, weights,
                     mmx);
    });
    UnlockPair(source);
    return 0;
}
