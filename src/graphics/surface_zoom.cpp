// The bilinear zooms with alpha: a source scaled by zoom / 1024 onto this surface, sampled in
// 16.16 fixed point, blended by the sampled alpha (ZoomAlphaBlt also raises this surface's
// own alpha plane), or, in ZoomAlphaBltEx, under an opacity and optionally lightening.
#include <algorithm>

#include "graphics/blend_tables.h"
#include "graphics/blt_rect.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/screen_blend_rows.h"
#include "graphics/screen_mix.h"
#include "graphics/surface_zoom.h"
#include "graphics/zoom_area.h"
#include "graphics/zoom_rows.h"

namespace graphics {

uint8_t SampleBilinear(int fx, int fy, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const auto& p = GetBlendTables().product;
    const auto weigh = [&p](int x, int w) { return p[static_cast<size_t>(w) * 256 + x]; };
    const int top = weigh(a, 255 - fx) + weigh(b, fx);
    const int bottom = weigh(c, 255 - fx) + weigh(d, fx);
    return static_cast<uint8_t>(weigh(top, 255 - fy) + weigh(bottom, fy));
}

namespace {

// The 565 interpolation, on signed values with an arithmetic shift.
int Lerp565(int a, int b, int t) {
    return ((b - a) * t + (a + 1) * 255) >> 8;
}

// The four neighbours of one source position, pixels and alpha.
struct Neighbours {
    uint32_t tl, tr, bl, br;
    uint8_t atl, atr, abl, abr;
};

template <class F>
Neighbours Read(const PixelView& src, const CAlphaMap& alpha, int x, int y) {
    // At the right edge the pixel past the row is the next row's first one, at the bottom the
    // spare rows every store and plane carries: no test is needed.
    const uint8_t* row = src.At(x, y);
    const int alpha_pitch = alpha.GetWidth();
    const uint8_t* arow = alpha.GetPixels() + static_cast<ptrdiff_t>(y) * alpha_pitch + x;
    return {F::Load(row),
            F::Load(row + F::kBytes),
            F::Load(row + src.pitch),
            F::Load(row + src.pitch + F::kBytes),
            arow[0],
            arow[1],
            arow[alpha_pitch],
            arow[alpha_pitch + 1]};
}

// One bilinear sample: the colour channels (16-bit: in place, not yet masked; bytes: one per
// colour byte) and the alpha; skip when the format's rule leaves the pixel alone.
struct Sample {
    bool skip = true;
    int alpha = 0;
    int channel[3] = {};
};

template <class F>
struct ZoomMasks {
    static constexpr uint32_t kMask[3] = {Channels16<F>::kRed, Channels16<F>::kGreen,
                                          Channels16<F>::kBlue};
};

template <class F>
Sample SampleAt(const Neighbours& n, int fx, int fy) {
    Sample s;
    if constexpr (F::kCode == kSurfaceFormat555) {
        if (n.atl == 0) {
            return s;
        }
        s.alpha = SampleBilinear(fx, fy, n.atl, n.atr, n.abl, n.abr);
        for (int i = 0; i < 3; ++i) {
            const uint32_t mask = ZoomMasks<F>::kMask[i];
            const int top =
                static_cast<int>(((n.tl & mask) * (255 - fx) + (n.tr & mask) * fx) >> 8);
            const int bottom =
                static_cast<int>(((n.bl & mask) * (255 - fx) + (n.br & mask) * fx) >> 8);
            s.channel[i] = (top * (255 - fy) + bottom * fy) >> 8;
        }
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        if (n.atl + n.atr + n.abl + n.abr == 0) {
            return s;
        }
        s.alpha =
            Lerp565(Lerp565(n.atl, n.atr, fx) & 255, Lerp565(n.abl, n.abr, fx) & 255, fy) & 255;
        for (int i = 0; i < 3; ++i) {
            const uint32_t mask = ZoomMasks<F>::kMask[i];
            const auto in = [mask](uint32_t p) { return static_cast<int>(p & mask); };
            s.channel[i] =
                Lerp565(Lerp565(in(n.tl), in(n.tr), fx), Lerp565(in(n.bl), in(n.br), fx), fy);
        }
    } else {
        if (n.atl == 0) {
            return s;
        }
        s.alpha = SampleBilinear(fx, fy, n.atl, n.atr, n.abl, n.abr);
        for (int i = 0; i < 3; ++i) {
            const auto byte = [i](uint32_t p) { return static_cast<uint8_t>(p >> (8 * i)); };
            s.channel[i] = SampleBilinear(fx, fy, byte(n.tl), byte(n.tr), byte(n.bl), byte(n.br));
        }
    }
    s.skip = false;
    return s;
}

// The destination pixel d blended toward the sample by weight w (0 to 255).
template <class F>
typename F::Pixel BlendSample(uint32_t d, const Sample& s, int w) {
    uint32_t out = 0;
    if constexpr (F::kCode == kSurfaceFormat555) {
        for (int i = 0; i < 3; ++i) {
            const uint32_t mask = ZoomMasks<F>::kMask[i];
            out |= static_cast<uint32_t>(
                       (s.channel[i] * w + static_cast<int>(d & mask) * (255 - w)) >> 8) &
                   mask;
        }
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        for (int i = 0; i < 3; ++i) {
            const uint32_t mask = ZoomMasks<F>::kMask[i];
            out |=
                static_cast<uint32_t>(Lerp565(static_cast<int>(d & mask), s.channel[i], w)) & mask;
        }
    } else {
        out = d;
        for (int i = 0; i < 3; ++i) {
            const int shift = 8 * i;
            const uint32_t mixed = static_cast<uint8_t>(
                WeightT2(static_cast<uint8_t>(d >> shift), static_cast<uint8_t>(w)) +
                WeightT1(static_cast<uint8_t>(s.channel[i]), static_cast<uint8_t>(w)));
            out = (out & ~(0xFFu << shift)) | mixed << shift;
        }
    }
    return static_cast<typename F::Pixel>(out);
}

// The sample's channel i as a plain value: 5 or 6 bits in 16-bit formats, else the byte.
template <class F>
int PlainChannel(const Sample& s, int i) {
    if constexpr (F::kBytes == 2) {
        const uint32_t mask = ZoomMasks<F>::kMask[i];
        const int shift = i == 0 ? (F::kCode == kSurfaceFormat555 ? 10 : 11) : i == 1 ? 5 : 0;
        return static_cast<int>((static_cast<uint32_t>(s.channel[i]) & mask) >> shift);
    } else {
        return s.channel[i];
    }
}

// The walk over the visible part r of the scaled picture: fn(out, sample, x, y) for each
// destination pixel whose sample is not skipped.
template <class F, class Fn>
void ZoomWalk(const PixelView& dst, const PixelView& src, const CAlphaMap& alpha, const BltRect& r,
              uint32_t step_x, uint32_t step_y, Fn&& fn) {
    for (int j = 0; j < r.outH; ++j) {
        const uint32_t py = static_cast<uint32_t>(r.outSrcY + j) * step_y;
        const int y = static_cast<int>(py >> 16);
        const int fy = static_cast<int>((py >> 8) & 255);
        uint8_t* out_row = dst.Row(r.outDstY + j);
        for (int i = 0; i < r.outW; ++i) {
            const uint32_t px = static_cast<uint32_t>(r.outSrcX + i) * step_x;
            const int x = static_cast<int>(px >> 16);
            const int fx = static_cast<int>((px >> 8) & 255);
            const Sample s = SampleAt<F>(Read<F>(src, alpha, x, y), fx, fy);
            if (!s.skip) {
                fn(out_row + (r.outDstX + i) * F::kBytes, s, r.outDstX + i, r.outDstY + j);
            }
        }
    }
}

// Any 8888 zoom in its vector form: true when it drew r. raise is the plane that kAlpha
// raises (or null).
template <class F>
bool VectorRows(const PixelView& dst, CAlphaMap* raise, const PixelView& src,
                const CAlphaMap& alpha, const BltRect& r, uint32_t step_x, uint32_t step_y,
                ZoomMode mode, int o) {
    const ZoomAreaFn area = F::kCode == kSurfaceFormat8888 ? SelectZoomArea8888(mode) : nullptr;
    if (area == nullptr) {
        return false;
    }
    area({dst.At(r.outDstX, r.outDstY), dst.pitch,
          raise ? raise->GetRow(r.outDstY) + r.outDstX : nullptr, raise ? raise->GetWidth() : 0,
          src.pixels, src.pitch, alpha.GetPixels(), alpha.GetWidth(), r.outSrcX, r.outSrcY, step_x,
          step_y, r.outW, r.outH, o});
    return true;
}

// The 8888 rows of a zoom of exactly 1024 in their vector form: true when they drew r (each
// destination pixel takes its source pixel, every fraction being 0).
template <class F, class Row>
bool UnitRows(const PixelView& dst, const PixelView& src, const CAlphaMap& alpha, const BltRect& r,
              uint32_t step_x, uint32_t step_y, Row&& row) {
    if (F::kCode != kSurfaceFormat8888 || step_x != 65536 || step_y != 65536) {
        return false;
    }
    for (int j = 0; j < r.outH; ++j) {
        row(dst.At(r.outDstX, r.outDstY + j), src.At(r.outSrcX, r.outSrcY + j),
            alpha.GetRow(r.outSrcY + j) + r.outSrcX, r.outDstY + j);
    }
    return true;
}

// Whether the plane holds a byte for every pixel of the view.
bool PlaneCovers(const CAlphaMap& plane, const PixelView& view) {
    return !plane.IsEmpty() && plane.GetWidth() == view.width && plane.GetHeight() == view.height;
}

// The whole source scaled; codes of ZoomAlphaBlt. Views are locked by the caller and checked
// here, in the order of the codes.
int ZoomAlphaViews(const PixelView& dst, CAlphaMap& dst_alpha, const PixelView& src,
                   const CAlphaMap& src_alpha, int dx, int dy, int zoom) {
    const int zw = static_cast<int>(static_cast<int64_t>(src.width) * zoom / 1024);
    const int zh = static_cast<int>(static_cast<int64_t>(src.height) * zoom / 1024);
    if (zw <= 0) {
        return 1;
    }
    if (zh <= 0) {
        return 2;
    }
    const uint32_t step_x = (static_cast<uint32_t>(src.width) << 16) / static_cast<uint32_t>(zw);
    const uint32_t step_y = (static_cast<uint32_t>(src.height) << 16) / static_cast<uint32_t>(zh);
    BltRect r = MakeFillRect(dx, dy, zw, zh, dst.width, dst.height);
    if (!ClipBltRect(r)) {
        return 3;
    }
    if (!dst.pixels) {
        return 1;
    }
    // Without an alpha plane of its size the source has nothing to sample.
    if (!src.pixels || !PlaneCovers(src_alpha, src)) {
        return 2;
    }
    const bool raise_alpha = PlaneCovers(dst_alpha, dst);
    const ZoomUnitRowFn unit_row = SelectZoomUnitRow8888();
    WithSurfaceFormat(dst.format, [&](auto traits) {
        using F = decltype(traits);
        if (unit_row &&
            UnitRows<F>(dst, src, src_alpha, r, step_x, step_y,
                        [&](uint8_t* out, const uint8_t* in, const uint8_t* in_alpha, int y) {
                            unit_row(out, raise_alpha ? dst_alpha.GetRow(y) + r.outDstX : nullptr,
                                     in, in_alpha, r.outW);
                        })) {
            return;
        }
        if (VectorRows<F>(dst, raise_alpha ? &dst_alpha : nullptr, src, src_alpha, r, step_x,
                          step_y, ZoomMode::kAlpha, 0)) {
            return;
        }
        ZoomWalk<F>(dst, src, src_alpha, r, step_x, step_y,
                    [&](uint8_t* out, const Sample& s, int x, int y) {
                        F::Store(out, BlendSample<F>(F::Load(out), s, s.alpha));
                        if (raise_alpha) {
                            uint8_t& own = dst_alpha.GetRow(y)[x];
                            own = static_cast<uint8_t>(std::min(255, own + s.alpha));
                        }
                    });
    });
    return 0;
}

}  // namespace

}  // namespace graphics

int CDirectDrawSurface::ZoomAlphaBlt(int dx, int dy, CDirectDrawSurface* source, int zoom) {
    if (source == nullptr) {
        return 2;
    }
    if (format_ == kSurfaceFormatNone) {
        return CDIB::ZoomAlphaBlt(dx, dy, *source, zoom);
    }
    if (!graphics::IsPixelFormat(format_) || format_ != source->format_) {
        return 0;  // nothing to draw in: no store of one of the four formats
    }
    const graphics::PixelView dst = LockView(), src = source->LockView();
    const int result =
        graphics::ZoomAlphaViews(dst, GetAlphaMap(), src, source->GetAlphaMap(), dx, dy, zoom);
    Unlock();
    source->Unlock();
    return result;
}

int CDIB::ZoomAlphaBlt(int dx, int dy, const CDIB& source, int zoom) {
    return graphics::ZoomAlphaViews(PictureView(), GetAlphaMap(), source.PictureView(),
                                    source.GetAlphaMap(), dx, dy, zoom);
}

int CDirectDrawSurface::ZoomAlphaBltEx(int dx, int dy, CDirectDrawSurface* source, int sx, int sy,
                                       int sw, int sh, int zoom, int opacity, int screen) {
    if (format_ == kSurfaceFormatNone || opacity < 1 || opacity > 255) {
        return 0;
    }
    if (source == nullptr) {
        return 2;
    }
    if (!graphics::IsPixelFormat(format_) || format_ != source->format_) {
        return 0;
    }
    const int source_w = source->GetWidth(), source_h = source->GetHeight();
    sw = std::min(sw, source_w - sx);
    sh = std::min(sh, source_h - sy);
    // A rectangle that starts at or past the source's edge keeps nothing to scale.
    if (sw <= 0) {
        return 1;
    }
    if (sh <= 0) {
        return 2;
    }
    const float z = static_cast<float>(zoom) / 1024.0f;
    const int zw = static_cast<int>(static_cast<float>(sw) * z);
    const int zh = static_cast<int>(static_cast<float>(sh) * z);
    if (zw <= 0) {
        return 1;
    }
    if (zh <= 0) {
        return 2;
    }
    const uint32_t step_x = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(zw);
    const uint32_t step_y = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(zh);
    BltRect r = graphics::MakeBltRect(dx, dy, GetWidth(), GetHeight(),
                                      static_cast<int>(z * static_cast<float>(sx)),
                                      static_cast<int>(z * static_cast<float>(sy)),
                                      static_cast<int>(static_cast<float>(source_w) * z),
                                      static_cast<int>(static_cast<float>(source_h) * z), zw, zh);
    if (!ClipBlt(r)) {
        return 3;
    }
    // The step of the rectangle walks from the source's origin; keep the samples inside the
    // source where rounding would carry them past its last column or row.
    const auto inside = [](int start, int length, uint32_t step, int limit) {
        const int64_t end = ((int64_t{limit} << 16) + step - 1) / step;
        return static_cast<int>(std::clamp<int64_t>(end - start, 0, length));
    };
    r.outW = inside(r.outSrcX, r.outW, step_x, source_w);
    r.outH = inside(r.outSrcY, r.outH, step_y, source_h);
    if (r.outW == 0 || r.outH == 0) {
        return 3;
    }
    const graphics::PixelView dst = LockView();
    if (!dst.pixels) {
        return 1;
    }
    const graphics::PixelView src = source->LockView();
    const CAlphaMap& src_alpha = source->GetAlphaMap();
    if (!src.pixels || src_alpha.GetWidth() != source_w || src_alpha.GetHeight() != source_h) {
        Unlock();
        source->Unlock();
        return 2;
    }
    const int o = opacity + 1;
    const graphics::ZoomUnitRowExFn unit_row = graphics::SelectZoomUnitRowEx8888();
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        if (unit_row && graphics::UnitRows<F>(
                            dst, src, src_alpha, r, step_x, step_y,
                            [&](uint8_t* out, const uint8_t* in, const uint8_t* in_alpha, int) {
                                unit_row(out, in, in_alpha, r.outW, o, screen != 0);
                            })) {
            return;
        }
        if (graphics::VectorRows<F>(
                dst, nullptr, src, src_alpha, r, step_x, step_y,
                screen ? graphics::ZoomMode::kScreen : graphics::ZoomMode::kBlend, o)) {
            return;
        }
        graphics::ZoomWalk<F>(
            dst, src, src_alpha, r, step_x, step_y,
            [&](uint8_t* out, const graphics::Sample& s, int, int) {
                const int e = (o * (s.alpha + (s.alpha != 0))) >> 8;
                const typename F::Pixel d = F::Load(out);
                if (screen == 0) {
                    F::Store(out, graphics::BlendSample<F>(d, s, std::min(255, e)));
                    return;
                }
                // The 8888 top byte has no sample and is left.
                F::Store(out, graphics::ScreenPixel<F>(d, [&](int i) {
                             return i < 3
                                        ? std::min(255, (e * graphics::PlainChannel<F>(s, i)) >> 8)
                                        : 0;
                         }));
            });
    });
    Unlock();
    source->Unlock();
    return 0;
}
