/*
 * Holds the lifetime of the picture's pixel store and alpha plane, and the clipping and
 * single-pixel blending that work on it. MakeStore builds both parts or neither, and loaded_ then
 * bars another Create or ReadFromMemory until Release empties the picture. Pixel access goes
 * through GetPixelPtr, whose null result is what lets the blends ignore positions outside the
 * picture. The two clip functions are independent of any picture and work on their arguments
 * alone.
 */
#include "graphics/dib.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/sjis_text.h"
#include "graphics/blend_tables.h"

CDIB::CDIB() {
    SetHandlerName("CDIB");
    std::strcpy(fileName_, "none");
    graphics::RefreshMmxFlag();
}

CDIB::~CDIB() {
    Release();
}

int CDIB::OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

bool CDIB::MakeStore(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Every size is an int in the picture's fields, so a picture whose rows (spare rows
    // included) would pass 2^31 - 1 bytes cannot be made.
    const int64_t stride = (int64_t{width} * 3 + 3) & ~int64_t{3};
    // The stride is rounded up to a multiple of 4 (width 5: 15 bytes become 16), and the 2 stands
    // for the spare rows allocated below the picture.
    if (stride * (int64_t{height} + 2) > INT_MAX) {
        return false;
    }
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[stride * (height + 2)]());
    if (!bits || alpha_.Create(width, height) != 0) {
        alpha_.Destroy();
        return false;
    }
    // The fields change only from here on, when both allocations have succeeded; a failure above
    // frees the local buffer and leaves the picture unloaded.
    bits_ = std::move(bits);
    stride_ = static_cast<int>(stride);
    width_ = width;
    height_ = height;
    // Counts the visible rows with their padding but not the spare rows, as SaveBmp writes this
    // number as the size of its pixel data.
    imageBytes_ = stride_ * height;
    loaded_ = 1;
    return true;
}

int CDIB::Create(int width, int height, int, int) {
    if (!loaded_) {
        // The result is dropped, so a caller learns of a failure from IsLoaded and not from the
        // returned 0.
        MakeStore(width, height);
    }
    return 0;
}

void CDIB::Release() {
    if (!loaded_) {
        return;
    }
    alpha_.Destroy();
    bits_.reset();
    stride_ = width_ = height_ = imageBytes_ = 0;
    hasAlpha_ = 0;
    loaded_ = 0;
    std::memset(fileName_, 0, sizeof fileName_);
}

void CDIB::SetFileName(const char* name) {
    core::CopyText(name, fileName_, sizeof fileName_);
}

graphics::PixelView CDIB::PictureView() const {
    return {bits_.get(), stride_, width_, height_, kSurfaceFormat888};
}

uint8_t* CDIB::GetPixelPtr(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return nullptr;
    }
    return bits_.get() + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 3;
}

int CDIB::ReadFromMemory(const uint8_t* data, size_t size, int isBmp) {
    if (loaded_) {
        return kDibLoaded;
    }
    return isBmp ? ReadBmp(data, size) : ReadPng(data, size);
}

int CDIB::ClipRect(BltRect& r) {
    graphics::ClipSpan span;
    // The rectangle's size comes from srcAreaW and srcAreaH: the whole source is placed at (dstX,
    // dstY). The skipped part is therefore directly the first source pixel.
    const bool visible =
        graphics::ClipStep(r.dstX, r.dstY, r.dstAreaW, r.dstAreaH, r.srcAreaW, r.srcAreaH, span);
    r.outDstX = span.startX;
    r.outDstY = span.startY;
    r.outSrcX = span.skipX;
    r.outSrcY = span.skipY;
    r.outW = span.visW;
    r.outH = span.visH;
    return visible ? 1 : 0;
}

namespace {

// One bit per side, so a corner region holds two bits and the codes of two points can be combined
// with | and &.
enum Outcode { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

int OutcodeOf(int x, int y, int left, int top, int right, int bottom) {
    return (x < left ? kLeft : 0) | (x > right ? kRight : 0) | (y < top ? kAbove : 0) |
           (y > bottom ? kBelow : 0);
}

// Moves (px, py) onto the rectangle along the line through (x1, y1) with slope dx : dy,
// trying the edges of `code` in the order left, right, top, bottom; false when none of them
// is crossed inside the rectangle.
bool MoveOntoRect(int code, int x1, int y1, int dx, int dy, int& px, int& py, int left, int top,
                  int right, int bottom) {
    for (int bit : {kLeft, kRight, kAbove, kBelow}) {
        if ((code & bit) == 0) {
            continue;
        }
        if (bit == kLeft || bit == kRight) {
            const int edge = bit == kLeft ? left : right;
            if (dx == 0) {
                continue;
            }
            // Multiplied in 64 bits before the division, which drops the fraction toward zero.
            const int64_t y = y1 + int64_t{dy} * (edge - x1) / dx;
            if (y >= top && y <= bottom) {
                px = edge;
                py = static_cast<int>(y);
                return true;
            }
        } else {
            const int edge = bit == kAbove ? top : bottom;
            if (dy == 0) {
                continue;
            }
            const int64_t x = x1 + int64_t{dx} * (edge - y1) / dy;
            // A corner point may miss its first edge and meet the second. From (-4, -8) with dx =
            // dy = 12 and a rectangle from 0 to 9, the left edge gives y = -4, outside, and the
            // top edge gives x = 4, so the point becomes (4, 0).
            if (x >= left && x <= right) {
                px = static_cast<int>(x);
                py = edge;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int CDIB::ClipLine(int& x1, int& y1, int& x2, int& y2, int left, int top, int right, int bottom) {
    const int code1 = OutcodeOf(x1, y1, left, top, right, bottom);
    const int code2 = OutcodeOf(x2, y2, left, top, right, bottom);
    if ((code1 | code2) == 0) {
        return 0;
    }
    // Both ends lie beyond the same side, so no point between them can reach the rectangle.
    if ((code1 & code2) != 0) {
        return -1;
    }
    if (code1 != 0 &&
        !MoveOntoRect(code1, x1, y1, x2 - x1, y2 - y1, x1, y1, left, top, right, bottom)) {
        return -1;
    }
    // The first end may have been moved by now, so the slope is taken afresh from that point to
    // the second end.
    if (code2 != 0 &&
        !MoveOntoRect(code2, x1, y1, x2 - x1, y2 - y1, x2, y2, left, top, right, bottom)) {
        return -1;
    }
    return 1;
}

void CDIB::BlendPixelMasked(int x, int y, uint8_t level, const CAlphaMap& mask) {
    uint8_t* pixel = GetPixelPtr(x, y);
    if (!pixel) {
        return;
    }
    const uint8_t* mask_row = mask.GetRow(y);
    // Only a 255 inside the mask blocks the blend; a pixel beyond the mask's width, or in a row it
    // has no pointer for, is blended.
    if (mask_row && x < mask.GetWidth() && mask_row[x] == 255) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        pixel[i] = graphics::TableBlend(pixel[i], 255, level);
    }
}

void CDIB::BlendPixel(int x, int y, uint8_t level) {
    BlendPixelMasked(x, y, level, alpha_);
}
