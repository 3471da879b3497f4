// Where the game writes its own files when its install folder cannot be written.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// $XDG_DATA_HOME/sorvelt/<game>/, else ~/.local/share/sorvelt/<game>/, as a game path ending
// with "/"; empty when neither variable is set or the game's name is empty.
std::string UserDataFolder(std::string_view game);

}  // namespace platform
