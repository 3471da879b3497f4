// Arbitrary bytes as a whole sound: RIFF WAVE with any coding, raw MP3 or Ogg Vorbis.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "sound/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SWaveFormat format;
    std::vector<uint8_t> pcm;
    const int code = DecodeWholeSound(data, static_cast<uint32_t>(size), &format, &pcm);
    if (code == 0) {
        Check(format.block_align == 2 * format.channels);
        Check(format.channels == 1 || format.channels == 2);
    } else {
        Check(pcm.empty() || code == 9);
    }
    return 0;
}
