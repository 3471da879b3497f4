// Writes archives in the form CArcFile reads (core/arc_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct ArchiveMember {
    std::string name;  // Shift-JIS, at most 31 bytes
    std::vector<uint8_t> contents;
};

// The whole archive file: header, index scrambled with `key`, then every member's data in
// order, LZSS-packed when `packed`. False, with the reason in `error`, for a name that is
// empty or too long, an empty file, two names that differ only in ASCII case, or more than 4 GiB of
// data.
bool BuildArchive(const std::vector<ArchiveMember>& members, bool packed, const char* key,
                  std::vector<uint8_t>& archive, std::string& error);

}  // namespace tools
