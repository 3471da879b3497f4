#include "lib/archive_writer.h"

#include <cstring>
#include <set>

#include "core/arc_file.h"
#include "core/game_path.h"
#include "lib/lzss_encoder.h"

namespace tools {
namespace {

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

}  // namespace

bool BuildArchive(const std::vector<ArchiveMember>& members, bool packed, const char* key,
                  std::vector<uint8_t>& archive, std::string& error) {
    std::set<std::string> names;
    for (const ArchiveMember& m : members) {
        if (m.name.empty() || m.name.size() >= SArcEntry::kNameSize) {
            error = "name must be 1 to 31 bytes in Shift-JIS: " + m.name;
            return false;
        }
        if (m.contents.empty()) {
            // Stored size 0 is how the index marks an absent entry.
            error = "an empty file cannot be stored: " + m.name;
            return false;
        }
        if (!names.insert(core::NormalizeName(m.name)).second) {
            error = "two names differ only in case: " + m.name;
            return false;
        }
    }
    const size_t index_size = members.size() * SArcEntry::kStoredSize;
    archive.assign(CArcFile::kHeaderSize + index_size, 0);
    PutLe32(archive.data(), static_cast<uint32_t>(members.size()));
    PutLe32(archive.data() + 4, packed ? 1 : 0);
    for (size_t n = 0; n < members.size(); ++n) {
        const ArchiveMember& m = members[n];
        const std::vector<uint8_t> stored =
            packed ? LzssPack(m.contents.data(), m.contents.size()) : m.contents;
        if (archive.size() + stored.size() > 0xFFFFFFFFull || m.contents.size() > 0xFFFFFFFFull) {
            error = "archive larger than 4 GiB";
            return false;
        }
        uint8_t* entry = archive.data() + CArcFile::kHeaderSize + n * SArcEntry::kStoredSize;
        std::memcpy(entry, m.name.data(), m.name.size());
        PutLe32(entry + 32, static_cast<uint32_t>(m.contents.size()));
        PutLe32(entry + 36, static_cast<uint32_t>(stored.size()));
        PutLe32(entry + 40, static_cast<uint32_t>(archive.size()));
        archive.insert(archive.end(), stored.begin(), stored.end());
    }
    const size_t key_length = std::strlen(key);
    for (size_t i = 0; key_length != 0 && i < index_size; ++i) {
        uint8_t& b = archive[CArcFile::kHeaderSize + i];
        b = static_cast<uint8_t>(b - static_cast<uint8_t>(key[i % key_length]));
    }
    return true;
}

}  // namespace tools
