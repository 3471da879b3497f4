// The save file parser on arbitrary bytes: a file is taken or refused whole, with a reason
// when refused, and a file that is taken is written back byte for byte. A load's parse,
// given the file from its thumbnail's end, takes and refuses the same files for the same
// reasons.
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
    const std::string_view rest = size >= script::kThumbnailBytes
                                      ? bytes.substr(script::kThumbnailBytes)
                                      : std::string_view{};
    Check(script::DecodeSaveFileRest(rest, *loaded, load_reason) == taken && load_reason == reason);
    if (taken) {
        Check(script::EncodeSaveFile(*save) == bytes);
    } else {
        Check(!reason.empty());
    }
    return 0;
}
