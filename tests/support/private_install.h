// A private install folder for a game installed elsewhere: the archives are read where they
// are, the movie folder and the patch archive are linked, and what a play writes (save files,
// the system file, read marks) stays in the private folder, so that no play sees what another
// one wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// Writes `root` + "install.ini" (root ending with "/") for the game that `install_file`
// names, with `root` as its install folder. Returns the new install file, or an empty text
// when `install_file` names no install folder or the new one cannot be written.
inline std::string PrivateInstall(const std::string& install_file, const std::string& root) {
    std::ifstream in(install_file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "INSTALL_PATH=";
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const size_t value = at + key.size();
    const size_t end = text.find('\n', value);
    const std::string game = text.substr(value, end - value);
    std::error_code error;
    std::filesystem::create_directory_symlink(game + "movie", root + "movie", error);
    std::filesystem::create_symlink(game + "patch.arc", root + "patch.arc", error);
    text.replace(value, end - value, root);
    const std::string out = root + "install.ini";
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    return file.good() ? out : std::string();
}

}  // namespace testing_support
