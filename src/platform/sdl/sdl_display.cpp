/*
 * Shows the game's picture in an SDL window through a renderer and a streaming texture. Uploads
 * write into the texture and mark it changed; a present draws it into the letterbox area when the
 * picture or window has changed. An event watch only raises atomic flags, and the next upload,
 * present or loss query does the rebuilding. The window's close hook and the destructor share one
 * release path, so either may come first.
 */
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/dev_log.h"
#include "platform/letterbox.h"
#include "platform/sdl/sdl_window_system.h"

namespace platform {
namespace {

uint32_t SdlFormatOf(DisplayLayout layout) {
    switch (layout) {
        case DisplayLayout::kXrgb8888:
            return SDL_PIXELFORMAT_RGB888;
        case DisplayLayout::kBgr888:
            return SDL_PIXELFORMAT_BGR24;
        case DisplayLayout::kRgb565:
            return SDL_PIXELFORMAT_RGB565;
        case DisplayLayout::kRgb555:
            return SDL_PIXELFORMAT_RGB555;
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return SDL_PIXELFORMAT_RGB888;
}

// The bit count as the pixel's storage size (555 is a 16-bit pixel) and the channel masks.
DisplayPixelFormat DescribeSdlFormat(uint32_t sdl_format) {
    int bpp = 0;
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    uint32_t a = 0;
    if (SDL_PixelFormatEnumToMasks(sdl_format, &bpp, &r, &g, &b, &a) == SDL_FALSE) {
        return {};
    }
    // For RGB555 SDL reports 15 bits but 2 bytes per pixel, so this yields 16.
    return {static_cast<int>(SDL_BYTESPERPIXEL(sdl_format)) * 8, r, g, b};
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(Window& window, Size size, DisplayLayout layout) {
    // Both views of the window are needed: the SdlWindow to hook its closing, the SDL handle to
    // create the renderer.
    auto* owner = dynamic_cast<SdlWindow*>(&window);
    auto* sdl_window = static_cast<SDL_Window*>(window.NativeHandle());
    if (owner == nullptr || sdl_window == nullptr) {
        DevLog(LogLevel::kError, LogChannel::kPlatform, "display: the window has no SDL window");
        return nullptr;
    }
    // Smooth scaling for a full screen that is not a whole multiple of the game's size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl_window, -1, 0);
    if (renderer == nullptr) {
        DevLog(LogLevel::kError, LogChannel::kPlatform, "display: no renderer for the window: %s",
               SDL_GetError());
        return nullptr;
    }
    // From here the display owns the renderer, so the early return below destroys it through the
    // destructor.
    std::unique_ptr<SdlDisplay> display(new SdlDisplay(owner, renderer, size, layout));
    if (!display->CreateTexture()) {
        return nullptr;
    }
    // The watch keeps this raw pointer, so the destructor must remove it before the object goes
    // away.
    SDL_AddEventWatch(&SdlDisplay::OnEvent, display.get());
    return display;
}

SdlDisplay::SdlDisplay(SdlWindow* owner, SDL_Renderer* renderer, Size size, DisplayLayout layout)
    : owner_(owner),
      window_(static_cast<SDL_Window*>(owner->NativeHandle())),
      renderer_(renderer),
      size_(size),
      layout_(layout) {
    // The renderer must go before its window does; SdlWindow runs this hook just before destroying
    // the SDL window.
    owner_->SetBeforeClose([this] { Release(); });
}

SdlDisplay::~SdlDisplay() {
    // Comes first so that no event reaches a half-destroyed display. Removing a watch that was
    // never added, as after a failed Open, does nothing.
    SDL_DelEventWatch(&SdlDisplay::OnEvent, this);
    // A null owner means the window closed earlier and may no longer exist; otherwise its hook is
    // cleared, as it captures this object.
    if (owner_ != nullptr) {
        owner_->SetBeforeClose(nullptr);
    }
    Release();
}

// Can run twice, from the close hook and then from the destructor; the null checks make the second
// run do nothing. The texture goes first because destroying a renderer also frees its textures.
void SdlDisplay::Release() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    owner_ = nullptr;
    window_ = nullptr;
}

bool SdlDisplay::CreateTexture() {
    if (renderer_ == nullptr) {
        return false;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SdlFormatOf(layout_), SDL_TEXTUREACCESS_STREAMING,
                                 size_.width, size_.height);
    if (texture_ == nullptr) {
        DevLog(LogLevel::kError, LogChannel::kPlatform, "display: no screen texture: %s",
               SDL_GetError());
        return false;
    }
    uint32_t sdl_format = 0;
    SDL_QueryTexture(texture_, &sdl_format, nullptr, nullptr, nullptr);
    // Described from what the created texture reports, not from the requested layout.
    format_ = DescribeSdlFormat(sdl_format);
    // A new texture holds whatever the driver hands out; start from black.
    const int pitch = size_.width * BytesPerPixel(layout_);
    const std::vector<uint8_t> black(static_cast<size_t>(pitch) * size_.height, 0);
    SDL_UpdateTexture(texture_, nullptr, black.data(), pitch);
    return true;
}

bool SdlDisplay::RecoverTexture() {
    if (renderer_ == nullptr) {
        return false;
    }
    // The exchange takes the flag, so one reset causes one rebuild. If that rebuild failed, later
    // calls see a null texture and answer false.
    if (!texture_lost_.exchange(false)) {
        return texture_ != nullptr;
    }
    // Kept until TakeContentsLost reads it, so the caller learns that the black texture needs its
    // picture uploaded again.
    contents_lost_ = true;
    return CreateTexture();
}

bool SdlDisplay::Upload(const uint8_t* pixels, ptrdiff_t pitch, const PixelRect& rect) {
    // Right and bottom are exclusive, so a rectangle may touch the screen's edge, but an empty or
    // inverted one is refused.
    if (pixels == nullptr || rect.left < 0 || rect.top < 0 || rect.right > size_.width ||
        rect.bottom > size_.height || rect.left >= rect.right || rect.top >= rect.bottom ||
        !RecoverTexture()) {
        return false;
    }
    const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    // `pixels` is the corner of the whole picture, not of the rectangle: with pitch 1920 and 3
    // bytes per pixel, left 10 and top 2 start at 2 * 1920 + 30 = 3870.
    const uint8_t* first = pixels + rect.top * pitch + rect.left * BytesPerPixel(layout_);
    const bool updated = SDL_UpdateTexture(texture_, &area, first, static_cast<int>(pitch)) == 0;
    changed_ = changed_ || updated;
    return updated;
}

bool SdlDisplay::Present() {
    if (!RecoverTexture()) {
        return false;
    }
    // The window still shows the last picture: nothing new was uploaded and nothing happened
    // to the window (exposed, resized, switched, its renderer reset) since.
    if (!changed_ && !window_changed_.exchange(false)) {
        return true;
    }
    // Asks the renderer for its output size at each draw, so a resize or full-screen switch is
    // followed without stored state.
    Size output;
    if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
        return false;
    }
    const Rect area = LetterboxRect(output, size_);
    const SDL_Rect target{area.x, area.y, area.width, area.height};
    // The clear covers the whole output, which paints the bars around the letterbox area black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const bool drawn = SDL_RenderClear(renderer_) == 0 &&
                       SDL_RenderCopy(renderer_, texture_, nullptr, &target) == 0;
    SDL_RenderPresent(renderer_);
    // A failed draw leaves the picture marked as changed, so the next present tries again.
    changed_ = !drawn;
    return drawn;
}

bool SdlDisplay::TakeContentsLost() {
    // Run first so that a reset nobody has handled yet is already counted in the answer, which
    // also clears it.
    RecoverTexture();
    return std::exchange(contents_lost_, false);
}

bool SdlDisplay::SetFullscreen(bool fullscreen) {
    // Set before the switch, so the next present redraws even if no window event has arrived.
    window_changed_ = true;
    return window_ != nullptr &&
           SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlDisplay::IsFullscreen() const {
    // SDL's desktop full-screen value has more than one bit and includes the plain full-screen
    // bit, so the masked flags are compared with the whole value.
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                     SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// SDL may call a watch on the thread that adds the event, so this only sets atomic flags and
// leaves renderer work to the display's own methods.
int SdlDisplay::OnEvent(void* self, SDL_Event* event) {
    auto* display = static_cast<SdlDisplay*>(self);
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET) {
        display->texture_lost_ = true;
    } else if (event->type == SDL_WINDOWEVENT &&
               event->window.windowID == SDL_GetWindowID(display->window_)) {
        display->window_changed_ = true;
    }
    return 1;
}

}  // namespace platform
