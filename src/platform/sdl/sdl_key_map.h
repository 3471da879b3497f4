// SDL key codes as the virtual-key numbers of window_messages.h.
#pragma once

#include <cstdint>

namespace platform {

// The virtual key of an SDL key code (SDL_Keycode), 0 for keys the game has no number for.
uint32_t VirtualKeyFromSdlKey(int32_t sdl_key);

}  // namespace platform
