// A cache of unpacked archive entries by name, evicting the least used once over its limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFileCache {
  public:
    static constexpr uint32_t kDefaultLimit = 20000000;
    // Find answers the entry's position with this bit set, so that position 0 is non-zero.
    static constexpr uint32_t kFoundBit = 0x80000000u;

    CFileCache() = default;
    ~CFileCache() { Clear(); }
    CFileCache(const CFileCache&) = delete;
    CFileCache& operator=(const CFileCache&) = delete;

    // 0 switches the cache off: nothing is stored or copied out.
    void SetLimit(uint32_t bytes) { limit_ = bytes; }
    uint32_t GetLimit() const { return limit_; }
    uint64_t GetTotal() const { return total_; }
    size_t GetCount() const { return entries_.size(); }

    // 0 when no entry has the name (ASCII case ignored), else kFoundBit + its position.
    uint32_t Find(const char* name) const;
    // Copies at most `length` bytes of the found entry, counts a hit, reorders and evicts.
    void CopyOut(uint32_t found, void* buffer, uint32_t length);
    // 1 when the name is held already (nothing changes), else 0 after storing a copy.
    int Insert(const char* name, const void* contents, uint32_t length);
    void Clear();

  private:
    struct Entry {
        std::string name;
        uint32_t size = 0;
        uint32_t hits = 0;
        uint32_t time = 0;
        std::vector<uint8_t> contents;
    };

    void Reorder();
    void Evict();

    uint32_t limit_ = kDefaultLimit;
    uint64_t total_ = 0;
    std::vector<Entry> entries_;  // the entry to evict first is last
};
