// The cross-fade of two pictures at a level and their per-pixel mix through a byte map, on
// surfaces and on their picture twins.
#include <algorithm>
#include <vector>

#include "graphics/block_mask_blend_rows.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/screen_blend_rows.h"

namespace graphics {

// The block rows of a map, made one at a time and spread over the map's rows as they are made.
class MaskBlockRows {
  public:
    MaskBlockRows(const CDirectDrawSurface::BlockRowMaker& make, CAlphaMap& map)
        : make_(make),
          map_(map),
          values_(static_cast<size_t>(map.GetWidth() + CDirectDrawSurface::kMaskBlendBlock - 1) /
                  CDirectDrawSurface::kMaskBlendBlock) {}

    // The blocks whose first row is y, also written into the map rows they cover.
    const uint8_t* Make(int y) {
        make_(y, values_.data());
        uint8_t* rows[CDirectDrawSurface::kMaskBlendBlock];
        int count = 0;
        for (; count < CDirectDrawSurface::kMaskBlendBlock && y + count < map_.GetHeight();
             ++count) {
            rows[count] = map_.GetRow(y + count);
        }
        spread_(rows, count, values_.data(), map_.GetWidth());
        return values_.data();
    }
    // The map rows first to end - 1 (first on a block).
    void MakeRows(int first, int end) {
        for (int y = first; y < end; y += CDirectDrawSurface::kMaskBlendBlock) {
            Make(y);
        }
    }

  private:
    const CDirectDrawSurface::BlockRowMaker& make_;
    CAlphaMap& map_;
    std::vector<uint8_t> values_;
    const SpreadMaskBlockRowsFn spread_ = SelectSpreadMaskBlockRows();
};

}  // namespace graphics

namespace {

using graphics::PixelView;

bool OneFormat(const PixelView& a, const PixelView& b, const PixelView& c) {
    return graphics::IsPixelFormat(a.format) && a.format == b.format && a.format == c.format;
}

// Mixes a (at the destination's coordinates) and b (at sx, sy) into out at level g (1 to 254)
// and answers the rectangle drawn; all 0 when nothing is left. a is read where out is written,
// so the destination is clipped against a as well as against out.
SurfaceRect CrossFadeViews(const PixelView& out, const PixelView& a, const PixelView& b, int x,
                           int y, int w, int h, int sx, int sy, int g) {
    if (!out.pixels || !a.pixels || !b.pixels || !OneFormat(out, a, b)) {
        return {};
    }
    BltRect r =
        graphics::MakeBltRect(x, y, std::min(out.width, a.width), std::min(out.height, a.height),
                              sx, sy, b.width, b.height, w, h);
    if (!graphics::ClipBltRect(r)) {
        return {};
    }
    const bool mmx = IsMmxAvailable() != 0;
    graphics::WithSurfaceFormat(out.format, [&](auto traits) {
        using F = decltype(traits);
        graphics::CrossFadeRowFn row = graphics::CrossFadeRowPlain<F>;
        if (mmx) {
            if constexpr (F::kCode == kSurfaceFormat8888) {
                row = graphics::SelectCrossFadeRowMmx8888();
            } else {
                row = graphics::CrossFadeRowMmxScalar<F>;
            }
        }
        for (int j = 0; j < r.outH; ++j) {
            row(out.At(r.outDstX, r.outDstY + j), a.At(r.outDstX, r.outDstY + j),
                b.At(r.outSrcX, r.outSrcY + j), r.outW, g);
        }
    });
    return {r.outDstX, r.outDstY, r.outDstX + r.outW, r.outDstY + r.outH};
}

static_assert(CDirectDrawSurface::kMaskBlendBlock == graphics::kMaskBlockWidth);
static_assert(CDirectDrawSurface::kMaskBlendBand % CDirectDrawSurface::kMaskBlendBlock == 0,
              "a band holds whole blocks but the last");

// out := a toward b by the map; 0 done, 1 when the three pictures and the map are not of one
// size and one format. With make_rows, each band of the map is made just before it is mixed,
// and the whole map at once when nothing can be mixed. With blocks (which make_rows then
// makes), the 8888 MMX path mixes each block row from the blocks' values as it is made.
int MaskBlendViews(const PixelView& out, const PixelView& a, const PixelView& b,
                   const CAlphaMap& map, const CDirectDrawSurface::MapRowMaker* make_rows = nullptr,
                   graphics::MaskBlockRows* blocks = nullptr) {
    if (!out.pixels || !a.pixels || !b.pixels || !OneFormat(out, a, b) || !out.SameSize(a) ||
        !out.SameSize(b) || map.GetWidth() != out.width || map.GetHeight() != out.height) {
        if (make_rows) {
            (*make_rows)(0, map.GetHeight());
        }
        return 1;
    }
    const bool mmx = IsMmxAvailable() != 0;
    const int band = make_rows ? CDirectDrawSurface::kMaskBlendBand : out.height;
    graphics::WithSurfaceFormat(out.format, [&](auto traits) {
        using F = decltype(traits);
        graphics::MaskBlendRowFn row;
        if constexpr (F::kBytes == 2) {
            row = graphics::MaskBlendRow16<F>;
        } else if constexpr (F::kCode == kSurfaceFormat8888) {
            row = mmx ? graphics::SelectMaskBlendRowMmx8888() : graphics::MaskBlendRowPlain<4>;
        } else {
            row = mmx ? graphics::MaskBlendRowMmxScalar<3> : graphics::MaskBlendRowPlain<3>;
        }
        if constexpr (F::kCode == kSurfaceFormat8888) {
            if (mmx && blocks) {
                const graphics::BlockMaskBlendRowFn block_row =
                    graphics::SelectBlockMaskBlendRowMmx8888();
                for (int y = 0; y < out.height; y += CDirectDrawSurface::kMaskBlendBlock) {
                    const uint8_t* values = blocks->Make(y);
                    const int end = std::min(y + CDirectDrawSurface::kMaskBlendBlock, out.height);
                    for (int line = y; line < end; ++line) {
                        block_row(out.Row(line), a.Row(line), b.Row(line), values, out.width);
                    }
                }
                return;
            }
        }
        for (int first = 0; first < out.height; first += band) {
            const int end = std::min(first + band, out.height);
            if (make_rows) {
                (*make_rows)(first, end);
            }
            for (int y = first; y < end; ++y) {
                row(out.Row(y), a.Row(y), b.Row(y), map.GetRow(y), out.width);
            }
        }
    });
    return 0;
}

}  // namespace

void CDirectDrawSurface::CrossFade(SurfaceRect* out, CDirectDrawSurface* a, int x, int y, int w,
                                   int h, CDirectDrawSurface* b, int sx, int sy, int level) {
    *out = SurfaceRect{};
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (format_ == kSurfaceFormatNone) {
        CDIB::CrossFade(out, *a, x, y, w, h, *b, sx, sy, level);
        return;
    }
    if (level == 0) {
        return;
    }
    if (level == 255) {
        Blt(x, y, w, h, b, sx, sy, 0);
        return;
    }
    const PixelView target = LockView(), from = a->LockView(), to = b->LockView();
    *out = CrossFadeViews(target, from, to, x, y, w, h, sx, sy, level);
    Unlock();
    a->Unlock();
    b->Unlock();
    if (out->right > out->left) {
        AddDirtyRect(out->left, out->top, out->right, out->bottom);
    }
}

void CDIB::CrossFade(SurfaceRect* out, const CDIB& a, int x, int y, int w, int h, const CDIB& b,
                     int sx, int sy, int level) {
    *out = SurfaceRect{};
    if (level == 0) {
        return;
    }
    if (level == 255) {
        Blt(x, y, w, h, b, sx, sy, 0);
        return;
    }
    *out =
        CrossFadeViews(PictureView(), a.PictureView(), b.PictureView(), x, y, w, h, sx, sy, level);
}

int CDirectDrawSurface::MaskBlend(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                  const CAlphaMap* map) {
    return MaskBlend(a, b, map, nullptr);
}

int CDirectDrawSurface::MaskBlend(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                  const CAlphaMap* map, const MapRowMaker& make_rows) {
    if (map == nullptr) {
        return 1;
    }
    return MaskBlendMaking(a, b, *map, make_rows ? &make_rows : nullptr, nullptr);
}

int CDirectDrawSurface::MaskBlendBlocks(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                        CAlphaMap* map, const BlockRowMaker& make_blocks) {
    if (map == nullptr) {
        return 1;
    }
    graphics::MaskBlockRows blocks(make_blocks, *map);
    const MapRowMaker make_rows = [&blocks](int first, int end) { blocks.MakeRows(first, end); };
    return MaskBlendMaking(a, b, *map, &make_rows, &blocks);
}

int CDirectDrawSurface::MaskBlendMaking(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                        const CAlphaMap& map, const MapRowMaker* make_rows,
                                        graphics::MaskBlockRows* blocks) {
    if (a == nullptr || b == nullptr || format_ == kSurfaceFormatNone) {
        if (make_rows) {
            (*make_rows)(0, map.GetHeight());
        }
        if (a == nullptr || b == nullptr) {
            return 1;
        }
        CDIB::MaskBlend(*a, *b, &map);
        return 0;
    }
    const PixelView target = LockView(), from = a->LockView(), to = b->LockView();
    const int result = MaskBlendViews(target, from, to, map, make_rows, blocks);
    Unlock();
    a->Unlock();
    b->Unlock();
    if (result == 0) {
        AddDirtyRect(0, 0, target.width, target.height);
    }
    return result;
}

int CDIB::MaskBlend(const CDIB& a, const CDIB& b, const CAlphaMap* map) {
    return map ? MaskBlendViews(PictureView(), a.PictureView(), b.PictureView(), *map) : 1;
}
