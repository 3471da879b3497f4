/*
 * Describes a raw MPEG audio file from its first frame header. A leading ID3v2 tag is skipped, the
 * four header bytes are looked up in the tables, and the audio's extent is measured up to a
 * trailing ID3v1 tag. Later frames are not examined, so with a varying bit rate the frame size
 * holds for the first frame only.
 */
#include "sound/mp3_header.h"

#include <cstring>

namespace {

// Kilobits per second by index 1..14; index 0 (free) and 15 (bad) read 0.
constexpr uint16_t kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 II, III
};
// Row by the mpeg1 flag, column by the header's two-bit index; the reserved index 3 reads 0 and is
// refused.
constexpr uint32_t kSampleRates[2][4] = {{22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

}  // namespace

int ParseMp3Header(const uint8_t* data, size_t size, SMp3Header* out) {
    *out = SMp3Header{};
    if (data == nullptr || size <= 128) {
        return kMp3TooShort;
    }
    size_t start = 0;
    if (std::memcmp(data, "ID3", 3) == 0) {
        // The tag size holds seven bits per byte and leaves out the tag's own 10-byte header:
        // bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the audio starts at 267.
        const size_t tag = ((size_t{data[6]} & 0x7F) << 21 | (size_t{data[7]} & 0x7F) << 14 |
                            (size_t{data[8]} & 0x7F) << 7 | (data[9] & 0x7F)) +
                           10;
        // Keeps more than 128 bytes after the tag, enough for the frame header and the look at the
        // trailing tag.
        if (tag + 128 >= size) {
            return kMp3TagTooLong;
        }
        start = tag;
    }
    const uint8_t* h = data + start;
    if (h[0] != 0xFF) {
        return kMp3NoSync;
    }
    // Demands the upper four bits, which also turns away MPEG-2.5, where the lowest of them is
    // clear.
    if (h[1] < 0xF0) {
        return kMp3BadVersion;
    }
    const int layer_bits = (h[1] >> 1) & 3;
    if (layer_bits == 0) {
        return kMp3BadLayer;
    }
    out->mpeg1 = (h[1] >> 3) & 1;
    // The field counts backwards: 3 is layer I, 1 is layer III.
    out->layer = 4 - layer_bits;
    const int table = out->mpeg1 ? out->layer - 1 : (out->layer == 1 ? 3 : 4);
    out->bit_rate = kBitRates[table][h[2] >> 4];
    out->sample_rate = kSampleRates[out->mpeg1][(h[2] >> 2) & 3];
    if (out->bit_rate == 0 || out->sample_rate == 0) {
        return kMp3BadRate;
    }
    out->channels = (h[3] >> 6) == 3 ? 1 : 2;
    // The true frame length and frame duration of each version and layer.
    if (out->layer == 1) {
        out->frame_bytes = 12000 * out->bit_rate / out->sample_rate * 4;
        out->samples_per_frame = 384;
    } else if (out->layer == 3 && !out->mpeg1) {
        out->frame_bytes = 72000 * out->bit_rate / out->sample_rate;
        out->samples_per_frame = 576;
    } else {
        out->frame_bytes = 144000 * out->bit_rate / out->sample_rate;
        out->samples_per_frame = 1152;
    }
    out->first_frame = start;
    out->audio_bytes = size - start;
    if (std::memcmp(data + size - 128, "TAG", 3) == 0 && size - 128 > start) {
        out->audio_bytes = size - 128 - start;
    }
    return kMp3Ok;
}
