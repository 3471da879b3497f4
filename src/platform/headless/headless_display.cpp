/*
 * Imitates a screen with a zero-filled byte buffer and a few counters. Upload copies rectangles
 * straight into the buffer, so Present only counts or fails. LoseContents blanks the picture and
 * raises a flag that stays up until TakeContentsLost answers it.
 */
#include "platform/headless/headless_display.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

HeadlessDisplay::HeadlessDisplay(Size size, DisplayLayout layout)
    : size_(size),
      layout_(layout),
      pitch_(static_cast<ptrdiff_t>(size.width) * BytesPerPixel(layout)),
      screen_(static_cast<size_t>(pitch_) * static_cast<size_t>(size.height), 0) {}

bool HeadlessDisplay::Upload(const uint8_t* pixels, ptrdiff_t pitch, const PixelRect& rect) {
    if (pixels == nullptr || rect.left < 0 || rect.top < 0 || rect.right > size_.width ||
        rect.bottom > size_.height || rect.left >= rect.right || rect.top >= rect.bottom) {
        return false;
    }
    const int bytes = BytesPerPixel(layout_);
    const size_t row_bytes = static_cast<size_t>(rect.right - rect.left) * bytes;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Both pointers start at the whole picture's corner, not the rectangle's, so the same y
        // and left serve both; only the pitches differ.
        std::memcpy(screen_.data() + y * pitch_ + rect.left * bytes,
                    pixels + y * pitch + rect.left * bytes, row_bytes);
    }
    uploads_.push_back(rect);
    return true;
}

bool HeadlessDisplay::Present() {
    // An injected failure is used up by one call and leaves the count alone.
    if (fail_next_present_) {
        fail_next_present_ = false;
        return false;
    }
    ++presents_;
    return true;
}

bool HeadlessDisplay::TakeContentsLost() {
    return std::exchange(contents_lost_, false);
}

bool HeadlessDisplay::SetFullscreen(bool fullscreen) {
    ++switches_;
    fullscreen_ = fullscreen;
    return true;
}

void HeadlessDisplay::LoseContents() {
    std::fill(screen_.begin(), screen_.end(), 0);
    contents_lost_ = true;
}

}  // namespace platform
