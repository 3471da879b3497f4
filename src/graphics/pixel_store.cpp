/*
 * Allocates a surface's memory as one block and keeps the description's pixel pointer on it, also
 * when the block is exchanged.
 */
#include "graphics/pixel_store.h"

#include <climits>
#include <new>

namespace graphics {

std::unique_ptr<PixelStore> PixelStore::Make(int width, int height, SurfaceFormat format) {
    const int bytes_per_pixel = BytesPerPixel(format);
    if (width <= 0 || height <= 0 || bytes_per_pixel == 0) {
        return nullptr;
    }
    const int64_t pitch = int64_t{width} * bytes_per_pixel;
    // Reckoned in 64 bits so that the limit is tested before anything can wrap: 640 x 480 at 4
    // bytes gives 2560 x 482 = 1233920.
    const int64_t total = pitch * (int64_t{height} + 2);
    if (total > INT_MAX) {
        return nullptr;
    }
    std::unique_ptr<PixelStore> store(new (std::nothrow) PixelStore);
    if (!store) {
        return nullptr;
    }
    store->bytes_.reset(new (std::nothrow) uint8_t[total]());
    if (!store->bytes_) {
        return nullptr;
    }
    store->desc_ = SurfaceDesc{width, height, static_cast<int>(pitch), store->bytes_.get(), format};
    return store;
}

size_t PixelStore::ByteCount() const {
    return static_cast<size_t>(desc_.pitch) * (static_cast<size_t>(desc_.height) + 2);
}

bool PixelStore::SwapBytes(std::unique_ptr<uint8_t[]>& bytes, size_t size) {
    if (!bytes || size != ByteCount()) {
        return false;
    }
    bytes_.swap(bytes);
    // The description must follow the swap; a pixel pointer taken earlier now points into the
    // caller's block.
    desc_.pixels = bytes_.get();
    return true;
}

}  // namespace graphics
