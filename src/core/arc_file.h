// One archive: an index of named entries, each stored as is or LZSS-packed.
//
// File layout (little-endian 32-bit integers): entry count, packed flag (non-zero: every
// entry is packed), then count index entries of 44 bytes scrambled with the key text, then
// the entries' data wherever the index says.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/file_cache.h"

// One index entry as stored, after unscrambling.
struct SArcEntry {
    // Its stored layout: the name, then three little-endian 32-bit fields.
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kUnpackedSizeAt = 32;
    static constexpr size_t kStoredSizeAt = 36;
    static constexpr size_t kOffsetAt = 40;
    static constexpr size_t kStoredSize = 44;

    char name[kNameSize] = {};  // Shift-JIS, zero-ended
    uint32_t unpacked_size = 0;
    uint32_t stored_size = 0;  // 0 marks an entry that counts as absent
    uint32_t offset = 0;       // from the start of the archive file
};

// Why an archive or an entry was refused as damaged: a message for the error log and the
// archive or entry name it concerns.
struct SArcFault {
    std::string message;
    std::string name;
    bool IsSet() const { return !message.empty(); }
};

class CArcFile {
  public:
    // The header: the entry count, then 1 when every entry is LZSS-packed (little-endian
    // 32-bit fields); the scrambled index follows it.
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kCountAt = 0;
    static constexpr size_t kPackedAt = 4;
    static constexpr size_t kKeySize = 256;

    CArcFile() = default;

    // The key text of the next Open; empty means the index is not scrambled.
    void SetKey(const char* key);
    // 1 read; 0 when the file is missing (after a message box) or damaged (see GetFault).
    // On failure the previous index and path stay.
    int Open(const char* path);

    // The entry of that name (ASCII case ignored), or null when absent or of stored size 0.
    const SArcEntry* Find(const char* name) const;
    // 1 and the unpacked size when found; 0 and size 0 otherwise.
    int GetFileSize(const char* name, uint32_t* size) const;
    // Copies the unpacked entry into `buffer` of `buffer_size` bytes. 1 copied; 0 when absent,
    // when the buffer is smaller than the unpacked size, when the archive file is missing
    // (after a message box) or when the stored bytes cannot all be read (see GetFault).
    int ReadFile(const char* name, void* buffer, uint32_t buffer_size);
    // 1 when found and the archive file can be opened for reading.
    int Exists(const char* name) const;

    CFileCache& GetCache() { return cache_; }
    const std::string& GetPath() const { return path_; }
    uint32_t GetCount() const { return count_; }
    bool IsPacked() const { return packed_ != 0; }
    // Every entry of the index by normalised name.
    const std::map<std::string, SArcEntry>& GetIndex() const { return index_; }
    // The first damage met by the last Open or ReadFile; unset when there was none.
    const SArcFault& GetFault() const { return fault_; }

  private:
    void NoteFault(const char* message, const std::string& name);

    std::string path_;
    std::string key_;
    uint32_t packed_ = 0;
    uint32_t count_ = 0;
    std::map<std::string, SArcEntry> index_;
    CFileCache cache_;
    SArcFault fault_;
};
