// The cross-fade of two pictures at a level and their per-pixel mix through a byte map, on
// surfaces and on their picture twins.
#include <algorithm>
#include <vector>

#include "graphics/block_mask_blend_rows.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/mask_block_map.h"
#include "graphics/screen_blend_rows.h"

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

// The mask blend row of format F, on the MMX path or not.
template <class F>
graphics::MaskBlendRowFn MaskBlendRowOf(bool mmx) {
    if constexpr (F::kBytes == 2) {
        return graphics::MaskBlendRow16<F>;
    } else if constexpr (F::kCode == kSurfaceFormat8888) {
        return mmx ? graphics::SelectMaskBlendRowMmx8888() : graphics::MaskBlendRowPlain<4>;
    } else {
        return mmx ? graphics::MaskBlendRowMmxScalar<3> : graphics::MaskBlendRowPlain<3>;
    }
}

bool CanMaskBlend(const PixelView& out, const PixelView& a, const PixelView& b) {
    return out.pixels && a.pixels && b.pixels && OneFormat(out, a, b) && out.SameSize(a) &&
           out.SameSize(b);
}

// out := a toward b by the map; 0 done, 1 when the three pictures and the map are not of one
// size and one format. With make_rows, each band of the map is made just before it is mixed,
// and the whole map at once when nothing can be mixed.
int MaskBlendViews(const PixelView& out, const PixelView& a, const PixelView& b,
                   const CAlphaMap& map,
                   const CDirectDrawSurface::MapRowMaker* make_rows = nullptr) {
    if (!CanMaskBlend(out, a, b) || map.GetWidth() != out.width || map.GetHeight() != out.height) {
        if (make_rows) {
            (*make_rows)(0, map.GetHeight());
        }
        return 1;
    }
    const bool mmx = IsMmxAvailable() != 0;
    const int band = make_rows ? CDirectDrawSurface::kMaskBlendBand : out.height;
    graphics::WithSurfaceFormat(out.format, [&](auto traits) {
        const graphics::MaskBlendRowFn row = MaskBlendRowOf<decltype(traits)>(mmx);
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

// Every row of the block map made, from the top.
void MakeEveryBlockRow(CAlphaMap& blocks, const CDirectDrawSurface::BlockRowMaker& make_blocks) {
    for (int k = 0; k < blocks.GetHeight(); ++k) {
        make_blocks(k * CDirectDrawSurface::kMaskBlendBlock, blocks.GetRow(k));
    }
}

// out := a toward b through the block map, each row of blocks made just before its pixel rows
// are mixed; 0 done, 1 (every row of blocks still made) when the pictures are not of one size
// and one format or the block map is not theirs. The 8888 MMX path mixes from the block values
// themselves; the others through one mask row spread from them, which the block's pixel rows
// share.
int MaskBlendBlockViews(const PixelView& out, const PixelView& a, const PixelView& b,
                        CAlphaMap& blocks, const CDirectDrawSurface::BlockRowMaker& make_blocks) {
    if (!CanMaskBlend(out, a, b) || !graphics::IsMaskBlockMapOf(blocks, out.width, out.height)) {
        MakeEveryBlockRow(blocks, make_blocks);
        return 1;
    }
    const bool mmx = IsMmxAvailable() != 0;
    graphics::WithSurfaceFormat(out.format, [&](auto traits) {
        using F = decltype(traits);
        graphics::BlockMaskBlendRowFn block_row = nullptr;
        if constexpr (F::kCode == kSurfaceFormat8888) {
            if (mmx) {
                block_row = graphics::SelectBlockMaskBlendRowMmx8888();
            }
        }
        const graphics::MaskBlendRowFn row = MaskBlendRowOf<F>(mmx);
        std::vector<uint8_t> mask_row(block_row ? 0 : static_cast<size_t>(out.width));
        for (int y = 0; y < out.height; y += CDirectDrawSurface::kMaskBlendBlock) {
            uint8_t* values = blocks.GetRow(y / CDirectDrawSurface::kMaskBlendBlock);
            make_blocks(y, values);
            if (!block_row) {
                graphics::SpreadMaskBlocks(mask_row.data(), values, out.width);
            }
            const int end = std::min(y + CDirectDrawSurface::kMaskBlendBlock, out.height);
            for (int line = y; line < end; ++line) {
                if (block_row) {
                    block_row(out.Row(line), a.Row(line), b.Row(line), values, out.width);
                } else {
                    row(out.Row(line), a.Row(line), b.Row(line), mask_row.data(), out.width);
                }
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
    return MaskBlendMaking(a, b, *map, make_rows ? &make_rows : nullptr);
}

int CDirectDrawSurface::MaskBlendBlocks(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                        CAlphaMap* blocks, const BlockRowMaker& make_blocks) {
    if (blocks == nullptr) {
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        MakeEveryBlockRow(*blocks, make_blocks);
        return 1;
    }
    if (format_ == kSurfaceFormatNone) {
        MaskBlendBlockViews(PictureView(), a->PictureView(), b->PictureView(), *blocks,
                            make_blocks);
        return 0;
    }
    return MixLocked(a, b,
                     [&](const PixelView& target, const PixelView& from, const PixelView& to) {
                         return MaskBlendBlockViews(target, from, to, *blocks, make_blocks);
                     });
}

int CDirectDrawSurface::MaskBlendMaking(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                        const CAlphaMap& map, const MapRowMaker* make_rows) {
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
    return MixLocked(a, b,
                     [&](const PixelView& target, const PixelView& from, const PixelView& to) {
                         return MaskBlendViews(target, from, to, map, make_rows);
                     });
}

int CDirectDrawSurface::MixLocked(CDirectDrawSurface* a, CDirectDrawSurface* b,
                                  const LockedMix& mix) {
    const PixelView target = LockView(), from = a->LockView(), to = b->LockView();
    const int result = mix(target, from, to);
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
