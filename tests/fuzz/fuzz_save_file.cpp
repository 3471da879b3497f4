// The save file parser on arbitrary bytes: a file is taken or refused whole, with a reason
// when refused, and a file that is taken is written back byte for byte. A load's parse,
// which skips the thumbnail, takes and refuses the same files for the same reasons.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "script/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A quarter of a megabyte of records: made once.
    static script::SSaveFile* const save = new script::SSaveFile;
    static script::SSaveFile* const loaded = new script::SSaveFile;
    std::string reason;
    std::string load_reason;
    const bool taken = script::DecodeSaveFile(bytes, *save, reason);
    Check(script::DecodeSaveFile(bytes, *loaded, load_reason, script::SaveThumbnail::kSkip) ==
              taken &&
          load_reason == reason);
    if (taken) {
        Check(script::EncodeSaveFile(*save) == bytes);
    } else {
        Check(!reason.empty());
    }
    return 0;
}
