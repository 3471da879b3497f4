// A display without a screen, for tests and CI: the picture is kept in memory, presents are
// counted, and every uploaded rectangle is recorded.
#pragma once

#include <vector>

#include "platform/display.h"

namespace platform {

class HeadlessDisplay final : public Display {
  public:
    HeadlessDisplay(Size size, DisplayLayout layout);

    DisplayPixelFormat GetPixelFormat() const override { return DescribeLayout(layout_); }
    Size GetSize() const override { return size_; }
    // A rectangle that is empty or not inside the screen is refused.
    bool Upload(const uint8_t* pixels, ptrdiff_t pitch, const PixelRect& rect) override;
    bool Present() override;
    bool TakeContentsLost() override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return fullscreen_; }

    // What the screen holds: rows of width x bytes per pixel, one after another.
    const std::vector<uint8_t>& Screen() const { return screen_; }
    ptrdiff_t ScreenPitch() const { return pitch_; }
    int PresentCount() const { return presents_; }
    // How many times the display was switched between a window and full screen.
    int SwitchCount() const { return switches_; }
    const std::vector<PixelRect>& Uploads() const { return uploads_; }
    void ClearUploads() { uploads_.clear(); }

    // Fault injection: the next present fails; the screen loses its picture (device reset).
    void FailNextPresent() { fail_next_present_ = true; }
    void LoseContents();

  private:
    Size size_;
    DisplayLayout layout_;
    ptrdiff_t pitch_;
    std::vector<uint8_t> screen_;
    std::vector<PixelRect> uploads_;
    int presents_ = 0;
    int switches_ = 0;
    bool fullscreen_ = false;
    bool fail_next_present_ = false;
    bool contents_lost_ = false;
};

}  // namespace platform
