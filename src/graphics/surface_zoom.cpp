// The bilinear zoom with alpha: the whole source scaled by zoom / 1024 onto this surface,
// sampled in 16.16 fixed point, blended by the sampled alpha, which also raises this
// surface's own alpha plane.
#include "graphics/surface_zoom.h"
#include "graphics/blend_tables.h"
#include "graphics/blt_rect.h"
#include "graphics/direct_draw_surface.h"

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
Neighbours Read(const uint8_t* pixels, int pitch, const uint8_t* alpha, int alpha_pitch, int x,
                int y) {
    // At the right edge the pixel past the row is the next row's first one, at the bottom the
    // spare rows every store and plane carries: no test is needed.
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch + x * F::kBytes;
    const uint8_t* arow = alpha + static_cast<ptrdiff_t>(y) * alpha_pitch + x;
    return {F::Load(row),
            F::Load(row + F::kBytes),
            F::Load(row + pitch),
            F::Load(row + pitch + F::kBytes),
            arow[0],
            arow[1],
            arow[alpha_pitch],
            arow[alpha_pitch + 1]};
}

// One destination pixel; answers the alpha it was drawn with (0: left alone).
template <class F>
int ZoomPixel(uint8_t* out, const Neighbours& n, int fx, int fy) {
    if constexpr (F::kCode == kSurfaceFormat555) {
        if (n.atl == 0) {
            return 0;
        }
        const int a = SampleBilinear(fx, fy, n.atl, n.atr, n.abl, n.abr);
        const uint32_t d = F::Load(out);
        uint32_t result = 0;
        for (const uint32_t mask : {0x7C00u, 0x03E0u, 0x001Fu}) {
            const int top =
                static_cast<int>(((n.tl & mask) * (255 - fx) + (n.tr & mask) * fx) >> 8);
            const int bottom =
                static_cast<int>(((n.bl & mask) * (255 - fx) + (n.br & mask) * fx) >> 8);
            const int c = (top * (255 - fy) + bottom * fy) >> 8;
            result |=
                static_cast<uint32_t>((c * a + static_cast<int>(d & mask) * (255 - a)) >> 8) & mask;
        }
        F::Store(out, static_cast<typename F::Pixel>(result));
        return a;
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        if (n.atl + n.atr + n.abl + n.abr == 0) {
            return 0;
        }
        const int a =
            Lerp565(Lerp565(n.atl, n.atr, fx) & 255, Lerp565(n.abl, n.abr, fx) & 255, fy) & 255;
        const uint32_t d = F::Load(out);
        uint32_t result = 0;
        for (const uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) {
            const int top =
                Lerp565(static_cast<int>(n.tl & mask), static_cast<int>(n.tr & mask), fx);
            const int bottom =
                Lerp565(static_cast<int>(n.bl & mask), static_cast<int>(n.br & mask), fx);
            const int c = Lerp565(top, bottom, fy);
            result |= static_cast<uint32_t>(Lerp565(static_cast<int>(d & mask), c, a)) & mask;
        }
        F::Store(out, static_cast<typename F::Pixel>(result));
        return a;
    } else {
        if (n.atl == 0) {
            return 0;
        }
        const uint8_t a = SampleBilinear(fx, fy, n.atl, n.atr, n.abl, n.abr);
        uint32_t d = F::Load(out);
        for (int shift = 0; shift < 24; shift += 8) {
            const auto byte = [shift](uint32_t p) { return static_cast<uint8_t>(p >> shift); };
            const uint8_t c =
                SampleBilinear(fx, fy, byte(n.tl), byte(n.tr), byte(n.bl), byte(n.br));
            const uint32_t mixed = static_cast<uint8_t>(WeightT2(byte(d), a) + WeightT1(c, a));
            d = (d & ~(0xFFu << shift)) | mixed << shift;
        }
        F::Store(out, static_cast<typename F::Pixel>(d));
        return a;
    }
}

}  // namespace

}  // namespace graphics

int CDirectDrawSurface::ZoomAlphaBlt(int dx, int dy, CDirectDrawSurface* source, int zoom) {
    if (source == nullptr) {
        return 2;
    }
    if (!graphics::IsPixelFormat(format_) || format_ != source->format_) {
        return 0;  // nothing to draw in: no store of one of the four formats
    }
    const int sw = source->GetWidth();
    const int sh = source->GetHeight();
    const int zw = static_cast<int>(static_cast<int64_t>(sw) * zoom / 1024);
    const int zh = static_cast<int>(static_cast<int64_t>(sh) * zoom / 1024);
    if (zw <= 0) {
        return 1;
    }
    if (zh <= 0) {
        return 2;
    }
    const uint32_t step_x = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(zw);
    const uint32_t step_y = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(zh);
    BltRect r = graphics::MakeFillRect(dx, dy, zw, zh, GetWidth(), GetHeight());
    if (!ClipBlt(r)) {
        return 3;
    }
    uint8_t* dst = Lock();
    if (dst == nullptr) {
        Unlock();
        return 1;
    }
    const CAlphaMap& source_alpha = source->GetAlphaMap();
    uint8_t* src = source->Lock();
    // Without an alpha plane of its size the source has nothing to sample.
    if (src == nullptr || source_alpha.GetWidth() != sw || source_alpha.GetHeight() != sh) {
        Unlock();
        source->Unlock();
        return 2;
    }
    CAlphaMap& own_alpha = GetAlphaMap();
    const bool raise_alpha =
        own_alpha.GetWidth() == GetWidth() && own_alpha.GetHeight() == GetHeight();
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        for (int j = 0; j < r.outH; ++j) {
            const uint32_t py = static_cast<uint32_t>(r.outSrcY + j) * step_y;
            const int y = static_cast<int>(py >> 16);
            const int fy = static_cast<int>((py >> 8) & 255);
            uint8_t* out_row = dst + static_cast<ptrdiff_t>(r.outDstY + j) * desc_.pitch;
            uint8_t* alpha_row = raise_alpha ? own_alpha.GetRow(r.outDstY + j) : nullptr;
            for (int i = 0; i < r.outW; ++i) {
                const uint32_t px = static_cast<uint32_t>(r.outSrcX + i) * step_x;
                const int x = static_cast<int>(px >> 16);
                const int fx = static_cast<int>((px >> 8) & 255);
                const graphics::Neighbours n =
                    graphics::Read<F>(src, source->desc_.pitch, source_alpha.GetPixels(), sw, x, y);
                const int a =
                    graphics::ZoomPixel<F>(out_row + (r.outDstX + i) * F::kBytes, n, fx, fy);
                if (alpha_row != nullptr && a > 0) {
                    uint8_t& own = alpha_row[r.outDstX + i];
                    own = static_cast<uint8_t>(own + a > 255 ? 255 : own + a);
                }
            }
        }
    });
    Unlock();
    source->Unlock();
    return 0;
}
