// The copy, colour-key and alpha blits between surfaces.
#include <algorithm>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/blt_rect.h"
#include "graphics/copy_rows.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/picture_log.h"

namespace {

constexpr int kModeAlpha = 2;

// The alpha blend of w x h pixels. Weights come from the alpha bytes: without an opacity
// (o = 256, withOpacity false) the byte weight is the alpha itself and the 16-bit weight the
// alpha raised by one unless 0; with one, both are the opacity weights.
template <class F>
void BlendRect(uint8_t* dst, int dst_pitch, const uint8_t* src, int src_pitch, const uint8_t* alpha,
               int alpha_pitch, int w, int h, int o, bool withOpacity, bool mmx) {
    // Steps by the pitch, which may exceed the row's pixel bytes, and widens y first so that the
    // product cannot overflow an int.
    const auto row_of = [&](auto* base, int pitch, int y) {
        return base + static_cast<ptrdiff_t>(y) * pitch;
    };
    if constexpr (F::kBytes == 2) {
        // The MMX path of the 16-bit formats gives the plain values, so one mix serves both.
        uint16_t table[256];
        // Once o is fixed the weight depends on the alpha byte alone, so 256 entries replace a
        // computation per pixel. They are 16 bits wide because an alpha of 255 without an opacity
        // weighs 256.
        for (int a = 0; a < 256; ++a) {
            table[a] = static_cast<uint16_t>(graphics::OpacityWeight16(a, o));
        }
        std::vector<uint16_t> row(w);
        uint16_t* const weights = row.data();
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = row_of(alpha, alpha_pitch, y);
            for (int x = 0; x < w; ++x) {
                weights[x] = table[a[x]];
            }
            graphics::MixRow16<F>(row_of(dst, dst_pitch, y), row_of(src, src_pitch, y), weights, w);
        }
    } else if (mmx && withOpacity) {
        const graphics::BlendRowOpacityFn blend_row =
            F::kBytes == 4 ? graphics::SelectBlendRowMmxOpacity8888()
                           : graphics::BlendRowMmxOpacityScalar<F::kBytes>;
        for (int y = 0; y < h; ++y) {
            blend_row(row_of(dst, dst_pitch, y), row_of(src, src_pitch, y),
                      row_of(alpha, alpha_pitch, y), w, o);
        }
    } else if (mmx) {
        const graphics::BlendRowFn blend_row = F::kBytes == 4
                                                   ? graphics::SelectBlendRowMmx8888()
                                                   : graphics::BlendRowMmxScalar<F::kBytes>;
        for (int y = 0; y < h; ++y) {
            blend_row(row_of(dst, dst_pitch, y), row_of(src, src_pitch, y),
                      row_of(alpha, alpha_pitch, y), w);
        }
    } else {
        // Byte weights suffice here, and without an opacity the table maps each alpha to itself.
        uint8_t table[256];
        for (int a = 0; a < 256; ++a) {
            table[a] = withOpacity ? graphics::OpacityWeight8(a, o) : static_cast<uint8_t>(a);
        }
        std::vector<uint8_t> row(w);
        uint8_t* const weights = row.data();
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = row_of(alpha, alpha_pitch, y);
            for (int x = 0; x < w; ++x) {
                weights[x] = table[a[x]];
            }
            graphics::BlendRowPlain<F::kBytes>(row_of(dst, dst_pitch, y), row_of(src, src_pitch, y),
                                               weights, w);
        }
    }
}

}  // namespace

int CDirectDrawSurface::ClipBlt(BltRect& r) {
    return graphics::ClipBltRect(r);
}

// On true both surfaces are locked and the caller owes one UnlockPair; on false nothing stays
// locked.
bool CDirectDrawSurface::LockPair(CDirectDrawSurface& source, uint8_t*& dst, uint8_t*& src) {
    // Bytes are only moved between stores of one format: another format's rows would be read
    // with the wrong pixel size, past their end.
    if (format_ != source.format_ || !graphics::IsPixelFormat(format_)) {
        return false;
    }
    dst = Pixels();
    src = source.Pixels();
    // One of the two may have been locked although the other failed, so both are unlocked.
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

// Answers 0 when drawn, 1 when the pair cannot be locked or clipping leaves nothing, and 3 when a
// surface is missing. A surface without a format passes the work to its CDIB base and answers 0
// even without a source. Mode 2 blends by the source's alpha, 0 copies plainly, and other values
// set CopyRect's last argument.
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
    // Marked before the modes part, since the alpha path below makes no AddDirtyRect call of its
    // own.
    AddDirtyRect(r.outDstX, r.outDstY, r.outDstX + r.outW, r.outDstY + r.outH);
    if (mode == kModeAlpha) {
        // AlphaBlend locks the pair itself, so the locks taken for this call are given back first.
        // Its result is not passed on: Blt answers 0 here even when the source has no alpha plane.
        UnlockPair(*source);
        InnerAlphaBlt(r.outDstX, r.outDstY, r.outW, r.outH, source, r.outSrcX, r.outSrcY);
        return 0;
    }
    NoteWritten(SurfaceRect{r.outDstX, r.outDstY, r.outDstX + r.outW, r.outDstY + r.outH});
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        // Both pointers start at the clipped corner: at x 10, y 2 with a pitch of 2560 and 4-byte
        // pixels, the offset is 2 * 2560 + 40 = 5160 bytes.
        graphics::CopyRect<F>(
            dst + static_cast<ptrdiff_t>(r.outDstY) * desc_.pitch + r.outDstX * F::kBytes,
            desc_.pitch,
            src + static_cast<ptrdiff_t>(r.outSrcY) * source->desc_.pitch + r.outSrcX * F::kBytes,
            source->desc_.pitch, r.outW, r.outH, mode != 0);
    });
    UnlockPair(*source);
    return 0;
}

// Does not clip: on a surface with a format the rectangle must lie wholly inside both surfaces,
// else the answer is 1. Blt meets this by clipping beforehand.
int CDirectDrawSurface::InnerAlphaBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source,
                                      int sx, int sy) {
    if (format_ == kSurfaceFormatNone) {
        return source ? CDIB::InnerAlphaBlt(dx, dy, w, h, *source, sx, sy) : 1;
    }
    if (source == this) {
        return 4;
    }
    if (!source || !graphics::InsideArea(dx, dy, w, h, GetWidth(), GetHeight()) ||
        !graphics::InsideArea(sx, sy, w, h, source->GetWidth(), source->GetHeight())) {
        return 1;
    }
    // With withOpacity false the alpha bytes count unscaled, and 256 is the whole weight that
    // OpacityWeight16 still receives.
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
    // Clamped first, then raised by one unless 0, so that 255 becomes the full 256, 128 becomes
    // 129 and 0 stays 0.
    const int o = std::clamp(opacity, 0, 255);
    return AlphaBlend(r.outDstX, r.outDstY, r.outW, r.outH, *source, r.outSrcX, r.outSrcY,
                      o + (o != 0), true);
}

// Expects a rectangle already inside both surfaces, as both callers ensure; only the alpha plane
// is measured here. Answers 1 when the pair cannot be locked and 5 when the plane is empty or too
// small.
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
    // The plane has its own size, so it is measured apart from the picture, and before the locks
    // so that this return owes no unlock.
    if (plane.IsEmpty() || sx + w > plane.GetWidth() || sy + h > plane.GetHeight()) {
        return 5;
    }
    uint8_t *dst, *src;
    if (!LockPair(source, dst, src)) {
        return 1;
    }
    NoteWritten(SurfaceRect{dx, dy, dx + w, dy + h});
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        // The plane's rows are packed one byte a pixel, so its width serves as its pitch, whereas
        // the surfaces step by desc_.pitch.
        BlendRect<F>(dst + static_cast<ptrdiff_t>(dy) * desc_.pitch + dx * F::kBytes, desc_.pitch,
                     src + static_cast<ptrdiff_t>(sy) * source.desc_.pitch + sx * F::kBytes,
                     source.desc_.pitch, plane.GetRow(sy) + sx, plane.GetWidth(), w, h, opacity,
                     withOpacity, mmx);
    });
    UnlockPair(source);
    return 0;
}
