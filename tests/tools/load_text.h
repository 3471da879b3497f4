// Reads a whole file through the game's loader, as text; "(failed)" when it cannot.
#pragma once

#include <string>

#include "app/game_app.h"

inline std::string LoadText(CGameApp& app, const char* name, int slot) {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    const int ok = app.LoadFile(name, slot, &buffer, &size);
    const std::string text = ok ? std::string(buffer, buffer + size) : "(failed)";
    app.FreeBuffer(&buffer);
    return text;
}
