// The picture reader on arbitrary bytes, as PNG and as BMP. PNGs whose header claims more than
// 2048 x 2048 pixels are passed over so that a run looks for damage, not for memory; a BMP's
// rows must lie inside the data, so its size is bounded by the input anyway.
#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool ClaimsAHugePng(const uint8_t* data, size_t size) {
    constexpr uint32_t kSide = 2048;
    return size >= 24 && (BigEndian32(data + 16) > kSide || BigEndian32(data + 20) > kSide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ClaimsAHugePng(data, size)) {
        CDIB png;
        png.ReadFromMemory(data, size, 0);
    }
    CDIB bmp;
    bmp.ReadFromMemory(data, size, 1);
    return 0;
}
