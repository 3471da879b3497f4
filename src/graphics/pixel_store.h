// The pixel memory of a surface, in place of an offscreen DirectDraw surface: height + 2 rows
// of exactly width x bytes-per-pixel bytes, all zero when made. The two rows below the
// picture are spare, for readers that look one row past a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/surface_format.h"

// What a store reports of itself: the picture's size without the spare rows.
struct SurfaceDesc {
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    uint8_t* pixels = nullptr;
    SurfaceFormat format = kSurfaceFormatNone;
};

namespace graphics {

class PixelStore {
  public:
    // A zeroed store of width x height pixels in `format`; null for a size that is not
    // positive, a code that is none of the four, a size past 2^31 - 1 bytes, or no memory.
    static std::unique_ptr<PixelStore> Make(int width, int height, SurfaceFormat format);

    const SurfaceDesc& Describe() const { return desc_; }
    // Bytes of the store's memory: pitch x (height + 2).
    size_t ByteCount() const;
    // Exchanges the store's memory for `bytes`, memory of ByteCount() bytes laid out as this
    // store's (its two spare rows zero), which the store then describes; `bytes` receives the
    // memory the store held. False, with nothing changed, for memory of another size.
    bool SwapBytes(std::unique_ptr<uint8_t[]>& bytes, size_t size);
    // Memory stores cannot be lost: Lock always answers the first pixel, Restore succeeds.
    uint8_t* Lock() { return desc_.pixels; }
    int Unlock() { return 0; }
    int Restore() { return 0; }

  private:
    PixelStore() = default;

    std::unique_ptr<uint8_t[]> bytes_;
    SurfaceDesc desc_;
};

}  // namespace graphics
