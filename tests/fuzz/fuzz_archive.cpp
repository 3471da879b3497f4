// Opens an arbitrary file as an archive and reads every entry its index admits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/arc_file.h"
#include "core/archive_slots.h"

namespace {

// One scratch file for the whole run: the archive reader opens files by path.
const std::string& ScratchPath() {
    static const std::string path = [] {
        std::string pattern = "/tmp/sorvelt-fuzz-archive-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        return pattern;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks a key (none, two letters, five letters) and whether the count is
    // kept as it is or brought within the file, so that the index itself gets explored.
    const uint8_t control = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((control & 4) == 0 && bytes.size() >= CArcFile::kHeaderSize) {
        const size_t fit = (bytes.size() - CArcFile::kHeaderSize) / SArcEntry::kStoredSize;
        bytes[0] = static_cast<uint8_t>(bytes[0] % (fit + 1));
        bytes[1] = bytes[2] = bytes[3] = 0;
    }
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::abort();
    }
    std::fclose(file);

    static const char* const kKeys[] = {"", core::kCommonArchiveKey, core::kLibraryArchiveKey};
    CArcFile arc;
    arc.SetKey(kKeys[control % 3]);
    if (!arc.Open(ScratchPath().c_str())) {
        return 0;
    }
    for (const auto& [key, entry] : arc.GetIndex()) {
        uint32_t length = 0;
        if (!arc.GetFileSize(entry.name, &length)) {
            continue;
        }
        std::vector<uint8_t> buffer(length);
        arc.ReadFile(entry.name, buffer.data(), length);
    }
    return 0;
}
