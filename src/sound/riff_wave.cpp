/*
 * Walks the chunks of a RIFF WAVE image and returns pointers to its first format chunk and the
 * first data chunk after it. Nothing is copied, so the image must outlive the result. The walk
 * ends at that data chunk, and data met before a format is refused.
 */
#include "sound/riff_wave.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"

RiffResult ReadRiffWave(const uint8_t* image, size_t size, SRiffWave* out) {
    *out = SRiffWave{};
    if (image == nullptr || size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0) {
        return RiffResult::kNotWave;
    }
    // The form ends where the RIFF size says, or at the image's end if that comes first.
    const size_t end = std::min<size_t>(size, size_t{8} + core::ReadLe32(image + 4));
    bool have_format = false;
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t* chunk = image + at;
        // A chunk claiming more than remains is cut short: at offset 36 with the end at 1000, a
        // length of 5000 becomes 956.
        const size_t length = std::min<size_t>(core::ReadLe32(chunk + 4), end - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
            // The fields read below take 16 bytes; anything beyond stays reachable through fmt and
            // fmt_size.
            if (length < 16) {
                return RiffResult::kNoFormat;
            }
            out->fmt = chunk + 8;
            out->fmt_size = static_cast<uint32_t>(length);
            SWaveFormat& f = out->format;
            f.format_tag = core::ReadLe16(out->fmt);
            f.channels = core::ReadLe16(out->fmt + 2);
            f.samples_per_second = core::ReadLe32(out->fmt + 4);
            f.bytes_per_second = core::ReadLe32(out->fmt + 8);
            f.block_align = core::ReadLe16(out->fmt + 12);
            f.bits_per_sample = core::ReadLe16(out->fmt + 14);
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) {
                return RiffResult::kNoFormat;
            }
            out->data = chunk + 8;
            out->data_size = static_cast<uint32_t>(length);
            return RiffResult::kWave;
        }
        at += 8 + length + (length & 1);  // chunks are padded to even lengths
    }
    return have_format ? RiffResult::kNoData : RiffResult::kNoFormat;
}
