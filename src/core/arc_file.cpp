/*
 * Reads an archive in two stages. Open checks the header and index against the file's real size,
 * unscrambles the index with the key set beforehand and builds a map by normalised name, which the
 * lookups reach through Find. ReadFile opens the archive again by the path Open kept; raw entries
 * go straight into the caller's buffer, packed ones through LZSS and the cache. Damage is noted in
 * one fault record, which both clear on entry.
 */
#include "core/arc_file.h"

#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/game_path.h"
#include "core/lzss.h"
#include "platform/file_system.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

constexpr char kDamagedIndex[] = "[×]アーカイブの索引が壊れています";
constexpr char kDamagedEntry[] = "[×]アーカイブ内のファイルが壊れています";

// A full LZSS stream yields at most 18 bytes for every 2 bytes it holds.
constexpr uint64_t kMostUnpackedPerStoredByte = 9;

// The box of a missing archive file: no owner and the system's default caption.
void ShowMissing(const std::string& path) {
    platform::ShowMessageBox(nullptr, path + "ファイルが見当たりません\n", "Error",
                             platform::MB_OK);
}

}  // namespace

void CArcFile::SetKey(const char* key) {
    key_.assign(key, strnlen(key, kKeySize - 1));
}

int CArcFile::Open(const char* path) {
    fault_ = {};
    platform::InputFile file;
    if (!file.Open(path)) {
        ShowMissing(path);
        return 0;
    }
    const uint64_t file_size = file.Size();
    uint8_t header[kHeaderSize];
    if (file.ReadAt(0, header, kHeaderSize) != kHeaderSize) {
        NoteFault(kDamagedIndex, path);
        return 0;
    }
    const uint32_t count = core::ReadLe32(header + kCountAt);
    const uint32_t packed = core::ReadLe32(header + kPackedAt);
    const uint64_t index_size = uint64_t{count} * SArcEntry::kStoredSize;
    // Compared in 64 bits and before the allocation, so a damaged count cannot wrap round or
    // request a huge buffer. The subtraction cannot go below zero, as the full header was read.
    if (index_size > file_size - kHeaderSize) {
        NoteFault(kDamagedIndex, path);
        return 0;
    }
    std::vector<uint8_t> raw(index_size);
    if (file.ReadAt(kHeaderSize, raw.data(), raw.size()) != raw.size()) {
        NoteFault(kDamagedIndex, path);
        return 0;
    }
    if (!key_.empty()) {
        for (size_t i = 0; i < raw.size(); ++i) {
            // The addition wraps at 256, and the key runs on across entries instead of restarting:
            // with a five-byte key, the second entry begins at byte 44 and so with key byte 44 % 5
            // = 4.
            raw[i] = static_cast<uint8_t>(raw[i] + static_cast<uint8_t>(key_[i % key_.size()]));
        }
    }

    std::map<std::string, SArcEntry> index;
    for (uint32_t n = 0; n < count; ++n) {
        const uint8_t* p = raw.data() + uint64_t{n} * SArcEntry::kStoredSize;
        SArcEntry entry;
        std::memcpy(entry.name, p, SArcEntry::kNameSize);
        entry.unpacked_size = core::ReadLe32(p + SArcEntry::kUnpackedSizeAt);
        entry.stored_size = core::ReadLe32(p + SArcEntry::kStoredSizeAt);
        entry.offset = core::ReadLe32(p + SArcEntry::kOffsetAt);
        const size_t name_length = strnlen(entry.name, SArcEntry::kNameSize);
        const std::string name(entry.name, name_length);
        // A name needs its ending zero within the field, so 31 bytes is the longest accepted. Open
        // still answers 1 after skipping an entry; only GetFault tells of it.
        if (name_length == SArcEntry::kNameSize) {
            NoteFault(kDamagedEntry, name);
            continue;
        }
        // An entry whose bytes lie outside the file, or that could not yield its unpacked
        // size from them, is left out rather than read or allocated for later.
        const uint64_t most_unpacked =
            uint64_t{entry.stored_size} * (packed ? kMostUnpackedPerStoredByte : 1);
        // 100 stored bytes may claim up to 900 unpacked when packed, 100 when raw. An entry of
        // stored size 0 skips these checks and enters the index, where it can hide an earlier one
        // of the same name.
        if (entry.stored_size != 0 && (uint64_t{entry.offset} + entry.stored_size > file_size ||
                                       entry.unpacked_size > most_unpacked)) {
            NoteFault(kDamagedEntry, name);
            continue;
        }
        index[core::NormalizeName(name)] = entry;  // a later entry replaces an earlier one
    }
    // Keeps the header's number, which exceeds the index size when entries were skipped or share a
    // name.
    count_ = count;
    packed_ = packed;
    index_ = std::move(index);
    path_ = path;
    return 1;
}

// The pointer leads into index_, so the next successful Open makes it invalid.
const SArcEntry* CArcFile::Find(const char* name) const {
    const auto it = index_.find(core::NormalizeName(name));
    if (it == index_.end() || it->second.stored_size == 0) {
        return nullptr;
    }
    return &it->second;
}

int CArcFile::GetFileSize(const char* name, uint32_t* size) const {
    const SArcEntry* entry = Find(name);
    *size = entry ? entry->unpacked_size : 0;
    return entry ? 1 : 0;
}

int CArcFile::ReadFile(const char* name, void* buffer, uint32_t buffer_size) {
    fault_ = {};
    const SArcEntry* entry = Find(name);
    if (entry == nullptr || buffer_size < entry->unpacked_size) {
        return 0;
    }
    platform::InputFile file;
    if (!file.Open(path_)) {
        ShowMissing(path_);
        return 0;
    }
    if (!packed_) {
        // Open admitted raw entries only with an unpacked size no larger than the stored one, so
        // this equals the unpacked size.
        const uint32_t length = std::min(entry->stored_size, entry->unpacked_size);
        if (file.ReadAt(entry->offset, buffer, length) != length) {
            NoteFault(kDamagedEntry, name);
            return 0;
        }
        return 1;
    }
    std::vector<uint8_t> stored(entry->stored_size);
    if (file.ReadAt(entry->offset, stored.data(), stored.size()) != stored.size()) {
        NoteFault(kDamagedEntry, name);
        return 0;
    }
    // Reached only after the stored bytes were read, so a missing or shortened archive fails even
    // for a cached entry.
    if (const uint32_t found = cache_.Find(name); found != 0) {
        cache_.CopyOut(found, buffer, entry->unpacked_size);
    } else {
        core::LzssUnpack(stored.data(), stored.size(), static_cast<uint8_t*>(buffer),
                         entry->unpacked_size);
        cache_.Insert(name, buffer, entry->unpacked_size);
    }
    return 1;
}

int CArcFile::Exists(const char* name) const {
    return Find(name) != nullptr && platform::IsFileReadable(path_) ? 1 : 0;
}

void CArcFile::NoteFault(const char* message, const std::string& name) {
    // The first fault is kept, since later ones may merely follow from it.
    if (!fault_.IsSet()) {
        fault_ = {message, name};
    }
}
