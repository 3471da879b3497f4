// What the display holds: a copy of the back buffer's bytes as they were last uploaded, so
// that a frame whose drawing gave the same pixels again uploads nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace graphics {

class ShownPicture {
  public:
    // Black (all bytes zero, as a new display starts) for `height` rows of `row_bytes`.
    void Reset(size_t row_bytes, int height);
    bool Fits(size_t row_bytes, int height) const {
        return row_bytes == row_bytes_ && height == height_;
    }
    // Cuts `area` (inside the picture; rows `pitch` bytes apart, `bytes_per_pixel` wide) down
    // to the rows between the first and the last in which `pixels` differ from what is shown;
    // an empty area when none differs.
    platform::PixelRect Changes(const uint8_t* pixels, ptrdiff_t pitch, int bytes_per_pixel,
                                const platform::PixelRect& area) const;
    // Takes `area` of `pixels` as shown.
    void Remember(const uint8_t* pixels, ptrdiff_t pitch, int bytes_per_pixel,
                  const platform::PixelRect& area);

  private:
    const uint8_t* Row(int y) const { return bytes_.data() + static_cast<size_t>(y) * row_bytes_; }

    std::vector<uint8_t> bytes_;
    size_t row_bytes_ = 0;
    int height_ = 0;
};

}  // namespace graphics
