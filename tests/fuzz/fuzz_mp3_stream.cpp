// Arbitrary bytes as an MP3 or WAVE stream: the header parser, then the chunked conversion
// served in pieces of a size taken from the input, looping or not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "sound/mp3.h"
#include "sound/mp3_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint32_t piece = (uint32_t{data[0]} << 4 | 1) * 4;
    const int loop = data[1] & 1;
    data += 2;
    size -= 2;
    SMp3Header header;
    if (ParseMp3Header(data, size, &header) == kMp3Ok) {
        Check(header.frame_bytes > 0 && header.first_frame + header.audio_bytes <= size);
    }
    CMp3 mp3;
    if (mp3.OpenStream(data, static_cast<uint32_t>(size)) != 0) {
        return 0;
    }
    std::vector<uint8_t> out(piece);
    for (int i = 0; i < 64; ++i) {
        if (mp3.CopyPcm(out.data(), piece, loop) == 99) {
            break;
        }
    }
    mp3.Rewind();
    return 0;
}
