#include "graphics/alpha_map.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/blt_rect.h"
#include "graphics/dib.h"

CAlphaMap::~CAlphaMap() {
    Destroy();
}

int CAlphaMap::Create(int width, int height) {
    if (pixels_) {
        return 1;
    }
    if (width <= 0 || height <= 0) {
        return 2;
    }
    // One block of width * (height + 2) + 8 bytes; the plane starts at the block's address
    // rounded down to 8 and raised by 8. All of it is zeroed, the spare rows included.
    const size_t plane_bytes = static_cast<size_t>(width) * (static_cast<size_t>(height) + 2);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[plane_bytes + 8]());
    std::unique_ptr<uint8_t*[]> rows(new (std::nothrow) uint8_t*[height]);
    if (!block || !rows) {
        return 2;
    }
    const uintptr_t base = reinterpret_cast<uintptr_t>(block.get());
    pixels_ = block.get() + ((base & ~uintptr_t{7}) + 8 - base);
    for (int y = 0; y < height; ++y) {
        rows[y] = pixels_ + static_cast<size_t>(y) * width;
    }
    block_ = std::move(block);
    rows_ = std::move(rows);
    width_ = width;
    height_ = height;
    return 0;
}

int CAlphaMap::CreateFromBottomUp(int width, int height, const uint8_t* source) {
    const int result = Create(width, height);
    if (result != 0) {
        return result;
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(rows_[y], source + static_cast<size_t>(height - 1 - y) * width, width);
    }
    return 0;
}

int CAlphaMap::CreateFromRGB(const uint8_t* pixels, int width, int height, int stride) {
    const int result = Create(width, height);
    if (result != 0) {
        return result;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * stride;
        uint8_t* out = rows_[y];
        for (int x = 0; x < width; ++x) {
            out[x] = in[x * 3];
        }
    }
    return 0;
}

int CAlphaMap::SetBits(const uint8_t* bytes, size_t length) {
    if (!pixels_) {
        return 1;
    }
    if (length != static_cast<size_t>(width_) * height_) {
        return 2;
    }
    std::memcpy(pixels_, bytes, length);
    return 0;
}

int CAlphaMap::Fill(uint8_t value) {
    if (pixels_) {
        std::memset(pixels_, value, static_cast<size_t>(width_) * height_);
    }
    return 0;
}

int CAlphaMap::FillRect(int x, int y, int w, int h, uint8_t value) {
    BltRect r = graphics::MakeFillRect(x, y, w, h, width_, height_);
    if (!pixels_ || !graphics::ClipBltRect(r)) {
        return 1;
    }
    for (int i = 0; i < r.outH; ++i) {
        std::memset(rows_[r.outDstY + i] + r.outDstX, value, r.outW);
    }
    return 0;
}

namespace {

// d := min(255, d + s) on four bytes at once: the per-byte carries come from a carry-free
// half sum, and every byte that overflows is forced to 0xFF.
uint32_t SaturatingAdd4(uint32_t a, uint32_t b) {
    const uint32_t c = ((((a ^ b) >> 1) & 0x7F7F7F7F) + (a & b)) >> 7 & 0x01010101;
    const uint32_t m = (c + 0x7F7F7F7F) ^ 0x7F7F7F7F;
    return (a + b - m) | m;
}

void SaturatingAddRow(uint8_t* dst, const uint8_t* src, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        uint32_t a, b;
        std::memcpy(&a, dst + x, 4);
        std::memcpy(&b, src + x, 4);
        a = SaturatingAdd4(a, b);
        std::memcpy(dst + x, &a, 4);
    }
    for (; x < n; ++x) {
        dst[x] = static_cast<uint8_t>(std::min(255, dst[x] + src[x]));
    }
}

}  // namespace

int CAlphaMap::Blt(int dx, int dy, int w, int h, const CAlphaMap& source, int sx, int sy,
                   int mode) {
    if (!pixels_) {
        return 2;
    }
    if (!source.pixels_) {
        return 3;
    }
    BltRect r =
        graphics::MakeBltRect(dx, dy, width_, height_, sx, sy, source.width_, source.height_, w, h);
    if (!graphics::ClipBltRect(r)) {
        return 4;
    }
    if (mode != 0 && mode != 1) {
        return 1;
    }
    // Within one plane, rows are walked away from the overlap so no row is read after it has
    // been written; within a row the copy moves as one block.
    // The saturating add onto its own plane reads each source row from a copy.
    const bool self = &source == this;
    const bool upward = self && r.outDstY > r.outSrcY;
    std::unique_ptr<uint8_t[]> copy(self && mode == 1 ? new uint8_t[r.outW] : nullptr);
    for (int n = 0; n < r.outH; ++n) {
        const int i = upward ? r.outH - 1 - n : n;
        uint8_t* dst = rows_[r.outDstY + i] + r.outDstX;
        const uint8_t* src = source.rows_[r.outSrcY + i] + r.outSrcX;
        if (mode == 0) {
            std::memmove(dst, src, r.outW);
        } else if (copy) {
            std::memcpy(copy.get(), src, r.outW);
            SaturatingAddRow(dst, copy.get(), r.outW);
        } else {
            SaturatingAddRow(dst, src, r.outW);
        }
    }
    return 0;
}

int CAlphaMap::Destroy() {
    rows_.reset();
    block_.reset();
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    return 0;
}

void CAlphaMap::SaveBitmap(const char* path) const {
    CDIB picture;
    picture.Create(width_, height_, 1, 24);
    for (int y = 0; y < picture.GetHeight(); ++y) {
        uint8_t* out = picture.GetPixelPtr(0, y);
        for (int x = 0; x < width_; ++x) {
            std::memset(out + x * 3, rows_[y][x], 3);
        }
    }
    picture.SaveBmp(path);
}
