// The screen the game presents its back buffer on.
//
// A Display shows a picture of the game's screen size in one pixel layout: the game copies
// the changed rectangle of its back buffer into the display (Upload) and then shows it
// (Present). In full screen the picture fills the desktop at its own aspect ratio with bars
// beside it, and mouse positions are mapped back to the game's coordinates; in a window it
// is shown at its own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/pixel_rect.h"
#include "platform/window.h"

namespace platform {

// The four layouts a display can run in; the game names them 8888, 888, 565 and 555.
enum class DisplayLayout { kXrgb8888, kBgr888, kRgb565, kRgb555 };

int BytesPerPixel(DisplayLayout layout);

// A pixel layout described by its bit count and channel masks.
struct DisplayPixelFormat {
    int bit_count = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
};

DisplayPixelFormat DescribeLayout(DisplayLayout layout);

// The layout the player asked for with the setting SORVELT_DISPLAY_FORMAT ("8888", "888",
// "565" or "555"); 8888 when it is not set. An unknown value is a warning in the developer log and
// gives 8888.
DisplayLayout RequestedDisplayLayout();
// The same rule for a given setting value (null: not set).
DisplayLayout ParseDisplayLayout(const char* setting);

class Display {
  public:
    virtual ~Display() = default;

    // The layout of the pixels that Upload takes, as the screen reports it.
    virtual DisplayPixelFormat GetPixelFormat() const = 0;
    virtual Size GetSize() const = 0;

    // Copies `rect` (inside the screen) of a picture of the screen's size in the display's
    // layout, rows `pitch` bytes apart, onto the screen. False when the copy failed.
    virtual bool Upload(const uint8_t* pixels, ptrdiff_t pitch, const PixelRect& rect) = 0;
    // Shows everything uploaded so far, scaled to the window. Called every frame, so a window
    // that was exposed, resized or switched shows the picture again at once; a display may
    // leave out the work while neither the picture nor the window changed. False when the
    // screen could not be shown.
    virtual bool Present() = 0;
    // True once after the screen lost what was uploaded (a device reset): the next upload
    // must cover the whole screen.
    virtual bool TakeContentsLost() = 0;

    // Desktop full screen, letterboxed at the screen's size, or back to a window. False when
    // the switch failed.
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
};

// A display on `window`: the desktop's renderer for a real window, an in-memory one for a
// window without a native side. Null when no display can be made.
std::unique_ptr<Display> CreateDisplay(Window& window, Size size, DisplayLayout layout);

}  // namespace platform
