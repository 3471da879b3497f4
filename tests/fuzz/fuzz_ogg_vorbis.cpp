// Arbitrary bytes as Ogg Vorbis read the way a stream reads it: in pieces, looping to the
// start or back to a loop-back position, which must always come to an answer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "sound/ogg_vorbis.h"

// The decoder library loses 8 bytes of its own when it refuses a stream that it cannot read to
// the end (its open answers OV_EREAD; the library alone, opened on a plain file, does the same).
// That allocation is not ours to free, so the leak check passes over what the library holds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int loop = data[0] & 1;
    const int loop_back_ms = (data[0] >> 1) * 100;
    const uint32_t piece = (uint32_t{data[1]} + 1) * 64;
    COggVorbis ogg;
    if (ogg.OpenCopy(data + 2, static_cast<uint32_t>(size - 2)) != 0) {
        return 0;
    }
    ogg.SetLoopBack(loop_back_ms);
    std::vector<uint8_t> out(piece);
    for (int i = 0; i < 32; ++i) {
        const int result = ogg.ReadPcm(out.data(), piece, loop);
        Check(result == 0 || result == 1 || result == 99);
        if (result == 99) {
            break;
        }
    }
    return 0;
}
