// The header of a raw MPEG audio file: the ID3 tags around it and the first frame's header.
#pragma once

#include <cstddef>
#include <cstdint>

struct SMp3Header {
    int mpeg1 = 0;             // 1 MPEG-1, 0 MPEG-2
    int layer = 0;             // 1, 2 or 3
    uint32_t bit_rate = 0;     // kilobits per second
    uint32_t sample_rate = 0;  // Hz
    uint16_t channels = 0;
    // Bytes of a frame without padding, and PCM frames (samples per channel) it decodes to.
    uint32_t frame_bytes = 0;
    uint32_t samples_per_frame = 0;
    // Where the first frame starts and how many bytes from there belong to the audio (an ID3v1
    // tag at the end left out).
    size_t first_frame = 0;
    size_t audio_bytes = 0;
};

// Codes of ParseMp3Header.
enum Mp3HeaderResult : int {
    kMp3Ok = 0,
    kMp3BadLayer = 1,
    kMp3TooShort = 5,
    kMp3TagTooLong = 6,
    kMp3NoSync = 7,
    kMp3BadVersion = 8,
    kMp3BadRate = 9,  // a reserved sample-rate or bit-rate index
};

int ParseMp3Header(const uint8_t* data, size_t size, SMp3Header* out);
