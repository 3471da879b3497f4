// Unpacks arbitrary bytes into an output of a size taken from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/lzss.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t out_size = (size_t{data[0]} << 8 | data[1]) * 4;
    std::vector<uint8_t> out(out_size);
    const size_t written = core::LzssUnpack(data + 2, size - 2, out.data(), out.size());
    Check(written <= out_size);
    return 0;
}
