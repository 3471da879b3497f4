// The install file on arbitrary bytes: every value of the game's key read as text and as a
// number, within the limits the game reads them with.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "platform/file_system.h"
#include "platform/install_store.h"

namespace {

const std::string& InstallFilePath() {
    static const std::string path = [] {
        std::string pattern = "/tmp/sorvelt-fuzz-install-XXXXXX";
        const int fd = mkstemp(pattern.data());
        Check(fd >= 0);
        close(fd);
        return pattern;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InstallFilePath();
    Check(platform::ReplaceFile(path, std::string(reinterpret_cast<const char*>(data), size)));
    platform::InstallStore store;
    if (!store.Open("Software\\Fernquill\\Sorvelt", path)) {
        return 0;
    }
    for (const char* name : {"INSTALL_PATH", "PICT_ARC", "PICT_ARC2", "SCRIPT_ARC", "SOUND_ARC",
                             "DATA_ARC", "LIB_ARC", "MEDIA_TYPE", "INSTALL_TYPE"}) {
        std::string text;
        if (store.ReadText(name, text, 260)) {
            Check(text.size() < 260);
        }
        uint32_t number = 0;
        store.ReadNumber(name, number);
    }
    return 0;
}
