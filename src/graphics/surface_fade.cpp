// Fades toward a colour and the negative, on surfaces and on their picture twins.
#include "graphics/direct_draw_surface.h"
#include "graphics/screen_blend_rows.h"

namespace {

using graphics::PixelView;

// Fades the part of x, y, w, h inside the view; 0 done, 1 nothing to draw in or left after
// clipping.
int FadeViewRect(const PixelView& view, int x, int y, int w, int h, int level, uint8_t red,
                 uint8_t green, uint8_t blue) {
    BltRect r = graphics::MakeFillRect(x, y, w, h, view.width, view.height);
    if (!view.pixels || !graphics::ClipBltRect(r)) {
        return 1;
    }
    const int f = level & 255;
    graphics::WithSurfaceFormat(view.format, [&](auto traits) {
        using F = decltype(traits);
        graphics::FadeRowFn row = graphics::FadeRowScalar<F>;
        if constexpr (F::kCode == kSurfaceFormat8888) {
            row = graphics::SelectFadeRow8888();
        }
        const graphics::FadeColour colour = graphics::MakeFadeColour<F>(red, green, blue);
        // Each pixel fades on its own, so rows with no gap between them are faded as one.
        if (view.RowsFollowOn(r.outDstX, r.outW)) {
            row(view.At(0, r.outDstY), r.outW * r.outH, f, colour);
            return;
        }
        for (int j = 0; j < r.outH; ++j) {
            row(view.At(r.outDstX, r.outDstY + j), r.outW, f, colour);
        }
    });
    return 0;
}

void NegativeView(const PixelView& view) {
    if (!view.pixels) {
        return;
    }
    graphics::WithSurfaceFormat(view.format, [&](auto traits) {
        using F = decltype(traits);
        // The bits outside the colour channels stay 0: bit 15 in 555, the top byte in 8888.
        constexpr uint32_t kColourBits = F::kCode == kSurfaceFormat555   ? 0x7FFF
                                         : F::kCode == kSurfaceFormat565 ? 0xFFFF
                                                                         : 0xFFFFFF;
        for (int y = 0; y < view.height; ++y) {
            uint8_t* row = view.Row(y);
            for (int x = 0; x < view.width; ++x) {
                uint8_t* at = row + x * F::kBytes;
                F::Store(at, static_cast<typename F::Pixel>(~F::Load(at) & kColourBits));
            }
        }
    });
}

}  // namespace

int CDirectDrawSurface::FadeToColor(int level, uint8_t red, uint8_t green, uint8_t blue) {
    return FadeRectToColor(0, 0, GetWidth(), GetHeight(), level, red, green, blue);
}

int CDirectDrawSurface::FadeRectToColor(int x, int y, int w, int h, int level, uint8_t red,
                                        uint8_t green, uint8_t blue) {
    if (format_ == kSurfaceFormatNone) {
        return CDIB::FadeRectToColor(x, y, w, h, level, red, green, blue);
    }
    const int result = FadeViewRect(LockView(), x, y, w, h, level, red, green, blue);
    Unlock();
    return result;
}

void CDirectDrawSurface::Negative() {
    if (format_ == kSurfaceFormatNone) {
        CDIB::Negative();
        return;
    }
    NegativeView(LockView());
    Unlock();
}

int CDIB::FadeToColor(int level, uint8_t red, uint8_t green, uint8_t blue) {
    return FadeRectToColor(0, 0, GetWidth(), GetHeight(), level, red, green, blue);
}

int CDIB::FadeRectToColor(int x, int y, int w, int h, int level, uint8_t red, uint8_t green,
                          uint8_t blue) {
    return FadeViewRect(PictureView(), x, y, w, h, level, red, green, blue);
}

void CDIB::Negative() {
    NegativeView(PictureView());
}
