/*
 * Puts UTF-8 text on the desktop clipboard through SDL, and fails while SDL's video subsystem is
 * not initialised.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace {

class DesktopClipboard final : public ClipboardBackend {
  public:
    bool SetText(std::string_view utf8) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return false;
        }
        // SDL needs a terminated string, which a string_view does not promise.
        const std::string text(utf8);
        return SDL_SetClipboardText(text.c_str()) == 0;
    }
};

}  // namespace

template <>
ClipboardBackend& ProcessService<ClipboardBackend>::Default() {
    static DesktopClipboard desktop;
    return desktop;
}

}  // namespace platform
