#include "core/file_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/game_path.h"
#include "platform/clock.h"

uint32_t CFileCache::Find(const char* name) const {
    const std::string wanted = core::NormalizeName(name);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (core::NormalizeName(entries_[i].name) == wanted) {
            return kFoundBit + static_cast<uint32_t>(i);
        }
    }
    return 0;
}

void CFileCache::CopyOut(uint32_t found, void* buffer, uint32_t length) {
    const size_t position = found & ~kFoundBit;
    if (limit_ == 0 || position >= entries_.size()) {
        return;
    }
    Entry& entry = entries_[position];
    std::memcpy(buffer, entry.contents.data(), std::min(length, entry.size));
    ++entry.hits;
    Reorder();
    Evict();
}

int CFileCache::Insert(const char* name, const void* contents, uint32_t length) {
    if (Find(name) != 0) {
        return 1;
    }
    if (limit_ == 0) {
        return 0;
    }
    // The new entry counts before eviction but is appended after it, so it always stays.
    total_ += length;
    Reorder();
    Evict();
    Entry entry;
    entry.name = name;
    entry.size = length;
    entry.time = platform::ProcessClock().NowMs();
    const auto* bytes = static_cast<const uint8_t*>(contents);
    entry.contents.assign(bytes, bytes + length);
    entries_.push_back(std::move(entry));
    return 0;
}

void CFileCache::Clear() {
    entries_.clear();
    total_ = 0;
}

void CFileCache::Reorder() {
    // Two exchange passes, by insertion time and then by hits; the order they leave (equal hit
    // counts keep no stable order) decides which entry goes first.
    const auto exchange_pass = [this](auto value) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            for (size_t j = i; j < entries_.size(); ++j) {
                if (value(entries_[i]) < value(entries_[j])) {
                    std::swap(entries_[i], entries_[j]);
                }
            }
        }
    };
    exchange_pass([](const Entry& e) { return e.time; });
    exchange_pass([](const Entry& e) { return e.hits; });
}

void CFileCache::Evict() {
    while (total_ > limit_ && !entries_.empty()) {
        total_ -= entries_.back().size;
        entries_.pop_back();
    }
}
