// BMP pictures built byte by byte for the picture reader's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// A BMP with the fields the reader uses: rows bottom-up, pixel (x, y) = (x, y, x + y) as
// blue, green, red; the 24-bit alpha variant appends alpha (x * 10 + y), bottom row first.
inline std::vector<uint8_t> MakeBmp(int w, int h, int bits, bool with_alpha) {
    const size_t stride = bits == 24 ? (w * 3 + 3) & ~3 : w * 4;
    std::vector<uint8_t> b(54 + stride * h + (with_alpha ? w * h : 0));
    b[0] = 'B';
    b[1] = 'M';
    Put16(b, 6, with_alpha ? 1 : 0);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.data() + 54 + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + x * (bits / 8);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + y);
            if (bits == 32) {
                p[3] = static_cast<uint8_t>(x * 10 + y);
            }
        }
        if (with_alpha) {
            uint8_t* plane = b.data() + 54 + stride * h + (h - 1 - y) * w;
            for (int x = 0; x < w; ++x) {
                plane[x] = static_cast<uint8_t>(x * 10 + y);
            }
        }
    }
    return b;
}

}  // namespace testing_support
