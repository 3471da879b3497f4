// The lightening (screen) blit, keyed by pure green, on surfaces and on their picture twins.
#include "graphics/direct_draw_surface.h"
#include "graphics/screen_mix.h"

namespace {

using graphics::PixelView;

// 0 drawn; 3 nothing left after clipping. Both views hold pixels of one format.
int ScreenViews(const PixelView& dst, const PixelView& src, int dx, int dy, int w, int h, int sx,
                int sy) {
    BltRect r =
        graphics::MakeBltRect(dx, dy, dst.width, dst.height, sx, sy, src.width, src.height, w, h);
    // The pixel loops below test no bounds, so they rely on this clip against both pictures having
    // run first.
    if (!graphics::ClipBltRect(r)) {
        return 3;
    }
    graphics::WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        for (int j = 0; j < r.outH; ++j) {
            uint8_t* out = dst.At(r.outDstX, r.outDstY + j);
            const uint8_t* in = src.At(r.outSrcX, r.outSrcY + j);
            for (int i = 0; i < r.outW; ++i) {
                // Both row pointers count bytes, so the column is scaled by the pixel size: with
                // 2-byte pixels, column 3 starts at byte 6.
                const typename F::Pixel s = F::Load(in + i * F::kBytes);
                if (F::IsColourKey(s)) {
                    continue;
                }
                uint8_t* at = out + i * F::kBytes;
                // The destination pixel is loaded before the store because the mix needs its old
                // value; the lambda hands over the source pixel's channels one at a time.
                F::Store(at, graphics::ScreenPixel<F>(
                                 F::Load(at), [s](int c) { return graphics::ChannelOf<F>(s, c); }));
            }
        }
    });
    return 0;
}

}  // namespace

// Returns 0 when drawn, 1 without destination pixels, 2 for an unusable source and 3 when clipping
// leaves nothing.
int CDirectDrawSurface::BltScreen(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx,
                                  int sy) {
    if (format_ == kSurfaceFormatNone) {
        return source ? CDIB::BltScreen(dx, dy, w, h, *source, sx, sy) : 2;
    }
    const PixelView dst = LockView();
    if (!dst.pixels) {
        return 1;
    }
    // A source of another pixel size would be read past its rows.
    const PixelView src = source ? source->LockView() : PixelView{};
    // A null source gave an empty view, so the first test catches it too. Comparing formats also
    // refuses 555 against 565, whose pixels are equally large.
    if (!src.pixels || src.format != dst.format) {
        Unlock();
        if (source) {
            source->Unlock();
        }
        return 2;
    }
    const int result = ScreenViews(dst, src, dx, dy, w, h, sx, sy);
    Unlock();
    source->Unlock();
    return result;
}

int CDIB::BltScreen(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy) {
    const PixelView dst = PictureView(), src = source.PictureView();
    // The destination is tested first, so 1 wins over 2 when neither picture has pixels.
    if (!dst.pixels) {
        return 1;
    }
    if (!src.pixels) {
        return 2;
    }
    return ScreenViews(dst, src, dx, dy, w, h, sx, sy);
}
