// Writes a small installed game: one archive per slot from the given files, and the install
// file that names them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/archive_slots.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"

namespace testing_support {

// The files of each archive slot, by name.
using GameFiles = std::map<std::string, std::string>[core::kArchiveSlotCount];

// The archive of each slot in the install folder.
inline constexpr const char* kGameArchiveNames[core::kArchiveSlotCount] = {
    "msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc", "gra2.arc", "patch.arc"};

// Writes the archives into `root` (the install folder, ending with "/") and the install file.
inline void WriteInstalledGame(const std::string& root, const GameFiles& files,
                               const std::string& install_file) {
    for (int slot = 0; slot < core::kArchiveSlotCount; ++slot) {
        std::vector<tools::ArchiveMember> members;
        for (const auto& [name, bytes] : files[slot]) {
            members.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        }
        std::vector<uint8_t> archive;
        std::string error;
        ASSERT_TRUE(
            tools::BuildArchive(members, false, core::ArchiveKeyOfSlot(slot), archive, error));
        ASSERT_TRUE(tools::WriteBytes(root + kGameArchiveNames[slot], archive));
    }
    std::ofstream(install_file, std::ios::binary | std::ios::trunc)
        << "[Software\\Fernquill\\Sorvelt]\nINSTALL_PATH=" << root << "\nPICT_ARC=" << root
        << "gra.arc\nPICT_ARC2=" << root << "gra2.arc\nSCRIPT_ARC=" << root
        << "msg.arc\nSOUND_ARC=" << root << "snd.arc\nDATA_ARC=" << root
        << "dat.arc\nLIB_ARC=" << root << "system.arc\nMEDIA_TYPE=DVD\nINSTALL_TYPE=1\n";
}

// Writes `root` + "install.ini" for the installed game that `install_file` names, with `root`
// (ending with "/") as its install folder: the archives are read where they are, the movie
// folder and the patch archive are linked, and what a play writes (save files, the system
// file, read marks) stays in `root`, so that no play sees what another one wrote. Returns the
// new install file.
inline std::string PrivateInstall(const std::string& install_file, const std::string& root) {
    std::ifstream in(install_file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "INSTALL_PATH=";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << install_file;
    if (at == std::string::npos) {
        return install_file;
    }
    const size_t end = text.find('\n', at);
    const std::string game = text.substr(at + key.size(), end - at - key.size());
    std::filesystem::create_directory_symlink(game + "movie", root + "movie");
    std::filesystem::create_symlink(game + "patch.arc", root + "patch.arc");
    const std::string out = root + "install.ini";
    std::ofstream(out, std::ios::binary | std::ios::trunc)
        << text.substr(0, at + key.size()) << root << text.substr(end);
    return out;
}

}  // namespace testing_support
