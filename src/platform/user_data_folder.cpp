/*
 * Builds the path from environment variables alone, without creating or checking anything on disk.
 */
#include "platform/user_data_folder.h"

#include <cstdlib>

#include "platform/text_encoding.h"

namespace platform {

std::string UserDataFolder(std::string_view game) {
    std::string base;
    // A relative or empty XDG_DATA_HOME counts as unset, so HOME is tried next.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        base = std::string(home) + "/.local/share";
    }
    if (base.empty() || game.empty()) {
        return std::string();
    }
    return Utf8ToSjis(base) + "/sorvelt/" + std::string(game) + "/";
}

}  // namespace platform
