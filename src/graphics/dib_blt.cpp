// The twins of the surface blits and fills, on the 24-bit picture.
#include "graphics/copy_rows.h"
#include "graphics/dib.h"

int CDIB::Blt(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy, int mode) {
    if (&source == this) {
        return 4;
    }
    BltRect r =
        graphics::MakeBltRect(dx, dy, width_, height_, sx, sy, source.width_, source.height_, w, h);
    if (!bits_ || !source.bits_ || !graphics::ClipBltRect(r)) {
        return 1;
    }
    if (mode == 2) {
        InnerAlphaBlt(r.outDstX, r.outDstY, r.outW, r.outH, source, r.outSrcX, r.outSrcY);
        return 0;
    }
    // The picture's 3-byte pixels are those of the 888 format.
    graphics::CopyRect<graphics::Format888>(GetPixelPtr(r.outDstX, r.outDstY), stride_,
                                            source.GetPixelPtr(r.outSrcX, r.outSrcY),
                                            source.stride_, r.outW, r.outH, mode != 0);
    return 0;
}

int CDIB::InnerAlphaBlt(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy) {
    if (&source == this) {
        return 4;
    }
    if (!GetPixelPtr(dx, dy) || !GetPixelPtr(dx + w - 1, dy + h - 1) ||
        !source.GetPixelPtr(sx, sy) || !source.GetPixelPtr(sx + w - 1, sy + h - 1)) {
        return 1;
    }
    const CAlphaMap& plane = source.alpha_;
    if (plane.IsEmpty() || sx + w > plane.GetWidth() || sy + h > plane.GetHeight()) {
        return 5;
    }
    // d := ((s - d) * a + d * 255 + 255) >> 8 gives d at a = 0 and s at a = 255, so the MMX
    // form, which skips and copies whole 8-byte groups of those weights, gives the same bytes.
    for (int y = 0; y < h; ++y) {
        uint8_t* out = GetPixelPtr(dx, dy + y);
        const uint8_t* in = source.GetPixelPtr(sx, sy + y);
        const uint8_t* weights = plane.GetRow(sy + y) + sx;
        for (int i = 0; i < w * 3; ++i) {
            const int d = out[i], a = weights[i / 3];
            out[i] = static_cast<uint8_t>(((in[i] - d) * a + d * 255 + 255) >> 8);
        }
    }
    return 0;
}

int CDIB::FillRect(int x, int y, int w, int h, uint8_t blue, uint8_t green, uint8_t red) {
    BltRect r = graphics::MakeFillRect(x, y, w, h, width_, height_);
    if (!bits_ || !graphics::ClipBltRect(r)) {
        return 2;
    }
    for (int i = 0; i < r.outH; ++i) {
        uint8_t* row = GetPixelPtr(r.outDstX, r.outDstY + i);
        if (blue == green && green == red) {  // black, white, a grey: one byte throughout
            std::memset(row, blue, static_cast<size_t>(r.outW) * 3);
            continue;
        }
        for (int k = 0; k < r.outW; ++k) {
            row[k * 3] = blue;
            row[k * 3 + 1] = green;
            row[k * 3 + 2] = red;
        }
    }
    return 0;
}
