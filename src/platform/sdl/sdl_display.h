// The display of a desktop window: an SDL renderer on the window and one streaming texture
// of the screen's size in the display's layout. Uploads update the texture's changed
// rectangle; a present draws the whole texture scaled to the window at its aspect ratio, and
// does nothing while neither the picture nor the window changed since the last one.
//
// The picture goes into the window's letterbox area (platform/letterbox.h), the same area
// through which the window maps mouse positions back to the game's coordinates.
//
// The renderer belongs to the window: it is released just before the window goes away, and
// from then on uploads and presents fail rather than draw into a window that is gone.
#pragma once

#include <atomic>
#include <memory>

#include "platform/display.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace platform {

class SdlWindow;

class SdlDisplay final : public Display {
  public:
    // Null (with the reason in the developer log) when the window has no renderer or texture to
    // offer.
    static std::unique_ptr<SdlDisplay> Open(Window& window, Size size, DisplayLayout layout);
    ~SdlDisplay() override;

    DisplayPixelFormat GetPixelFormat() const override { return format_; }
    Size GetSize() const override { return size_; }
    bool Upload(const uint8_t* pixels, ptrdiff_t pitch, const PixelRect& rect) override;
    bool Present() override;
    bool TakeContentsLost() override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;

  private:
    SdlDisplay(SdlWindow* owner, SDL_Renderer* renderer, Size size, DisplayLayout layout);
    // Destroys the texture and the renderer and forgets the window.
    void Release();
    bool CreateTexture();
    // Rebuilds the texture after the renderer lost it.
    bool RecoverTexture();
    static int OnEvent(void* self, SDL_Event* event);

    SdlWindow* owner_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    Size size_;
    DisplayLayout layout_;
    DisplayPixelFormat format_;
    std::atomic<bool> texture_lost_{false};
    bool contents_lost_ = false;
    // Something was uploaded since the last present, or that present failed.
    bool changed_ = true;
    // The window had an event (exposed, resized, shown ...) or switched since the last present.
    std::atomic<bool> window_changed_{true};
};

}  // namespace platform
