// Row copies of the plain and colour-keyed blits, and the rectangle walk that keeps an
// overlapping copy within one store right: every pixel is read before it is overwritten.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/surface_format.h"

namespace graphics {

// Copies the n pixels of a row that are not the colour key.
template <class F>
void KeyCopyRowScalar(uint8_t* dst, const uint8_t* src, int n) {
    for (int x = 0; x < n; ++x) {
        const typename F::Pixel p = F::Load(src + x * F::kBytes);
        if (!F::IsColourKey(p)) {
            F::Store(dst + x * F::kBytes, p);
        }
    }
}

using KeyCopyRowFn = void (*)(uint8_t* dst, const uint8_t* src, int n);
// The keyed 8888 row copy with the widest vector unit in force.
KeyCopyRowFn SelectKeyCopyRow8888();

template <class F>
KeyCopyRowFn SelectKeyCopyRow() {
    if constexpr (F::kCode == kSurfaceFormat8888) {
        return SelectKeyCopyRow8888();
    } else {
        return KeyCopyRowScalar<F>;
    }
}

// Copies w x h pixels, all of them or (keyed) those that are not the colour key. Rows are
// walked bottom-up when the rectangles share memory and the destination lies after the
// source, and a keyed row whose source and destination overlap is read from a copy. Apart
// rectangles are walked top-down, in the order the memory's prefetch follows.
template <class F>
void CopyRect(uint8_t* dst, int dst_pitch, const uint8_t* src, int src_pitch, int w, int h,
              bool keyed) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const size_t row_bytes = static_cast<size_t>(w) * F::kBytes;
    const uintptr_t dst_from = reinterpret_cast<uintptr_t>(dst);
    const uintptr_t src_from = reinterpret_cast<uintptr_t>(src);
    const uintptr_t src_end = src_from + static_cast<size_t>(h - 1) * src_pitch + row_bytes;
    const bool upward = dst_from > src_from && dst_from < src_end;
    const KeyCopyRowFn key_row = keyed ? SelectKeyCopyRow<F>() : nullptr;
    std::unique_ptr<uint8_t[]> scratch;
    for (int n = 0; n < h; ++n) {
        const int y = upward ? h - 1 - n : n;
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
        const uint8_t* in = src + static_cast<ptrdiff_t>(y) * src_pitch;
        if (!keyed) {
            std::memmove(out, in, row_bytes);
            continue;
        }
        const uintptr_t o = reinterpret_cast<uintptr_t>(out), i = reinterpret_cast<uintptr_t>(in);
        if (o != i && o < i + row_bytes && i < o + row_bytes) {
            if (!scratch) {
                scratch.reset(new uint8_t[row_bytes]);
            }
            std::memcpy(scratch.get(), in, row_bytes);
            in = scratch.get();
        }
        key_row(out, in, w);
    }
}

}  // namespace graphics
