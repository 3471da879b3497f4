/*
 * Builds an archive in memory as a header, an index of fixed-size entries and then the contents in
 * member order. All names and contents are checked before the archive is touched; after that, each
 * member's entry is filled in as its bytes are appended. The index is enciphered last, once its
 * entries are complete. A false result comes with a message in error, and archive must then not be
 * used.
 */
#include "lib/archive_writer.h"

#include <cstring>
#include <set>

#include "core/arc_file.h"
#include "core/byte_order.h"
#include "core/game_path.h"
#include "lib/lzss_encoder.h"

namespace tools {

bool BuildArchive(const std::vector<ArchiveMember>& members, bool packed, const char* key,
                  std::vector<uint8_t>& archive, std::string& error) {
    std::set<std::string> names;
    for (const ArchiveMember& m : members) {
        // The name must be shorter than its field, so that at least one zero byte ends it.
        if (m.name.empty() || m.name.size() >= SArcEntry::kNameSize) {
            error = "name must be 1 to 31 bytes in Shift-JIS: " + m.name;
            return false;
        }
        if (m.contents.empty()) {
            // Stored size 0 is how the index marks an absent entry.
            error = "an empty file cannot be stored: " + m.name;
            return false;
        }
        // Compared in normalized form, while the entry itself keeps the name as given.
        if (!names.insert(core::NormalizeName(m.name)).second) {
            error = "two names differ only in case: " + m.name;
            return false;
        }
    }
    const size_t index_size = members.size() * SArcEntry::kStoredSize;
    // The zero fill also ends the names, as only their own bytes are copied in.
    archive.assign(CArcFile::kHeaderSize + index_size, 0);
    core::WriteLe32(archive.data() + CArcFile::kCountAt, static_cast<uint32_t>(members.size()));
    core::WriteLe32(archive.data() + CArcFile::kPackedAt, packed ? 1 : 0);
    for (size_t n = 0; n < members.size(); ++n) {
        const ArchiveMember& m = members[n];
        const std::vector<uint8_t> stored =
            packed ? LzssPack(m.contents.data(), m.contents.size()) : m.contents;
        // Sizes and offsets are 32-bit fields, so this is checked before the casts below could cut
        // them.
        if (archive.size() + stored.size() > 0xFFFFFFFFull || m.contents.size() > 0xFFFFFFFFull) {
            error = "archive larger than 4 GiB";
            return false;
        }
        // Valid only until the insert below, which may move the buffer, so the entry is finished
        // first.
        uint8_t* entry = archive.data() + CArcFile::kHeaderSize + n * SArcEntry::kStoredSize;
        std::memcpy(entry, m.name.data(), m.name.size());
        core::WriteLe32(entry + SArcEntry::kUnpackedSizeAt,
                        static_cast<uint32_t>(m.contents.size()));
        core::WriteLe32(entry + SArcEntry::kStoredSizeAt, static_cast<uint32_t>(stored.size()));
        // Counted from the start of the archive, header and index included.
        core::WriteLe32(entry + SArcEntry::kOffsetAt, static_cast<uint32_t>(archive.size()));
        archive.insert(archive.end(), stored.begin(), stored.end());
    }
    const size_t key_length = std::strlen(key);
    // The key runs on across entries and wraps modulo 256: byte 5 less key byte 65 gives 196. The
    // header stays plain, and an empty key skips the loop, which also avoids a remainder by zero.
    for (size_t i = 0; key_length != 0 && i < index_size; ++i) {
        uint8_t& b = archive[CArcFile::kHeaderSize + i];
        b = static_cast<uint8_t>(b - static_cast<uint8_t>(key[i % key_length]));
    }
    return true;
}

}  // namespace tools
