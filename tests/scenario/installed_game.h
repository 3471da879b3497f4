// Writes a small installed game: one archive per slot from the given files, and the install
// file that names them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace testing_support
