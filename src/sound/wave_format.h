// The wave format record of RIFF "fmt " chunks and of every PCM stream the decoders produce.
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

struct SWaveFormat {
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kMsAdpcm = 2;
    static constexpr uint16_t kALaw = 6;
    static constexpr uint16_t kMuLaw = 7;
    static constexpr uint16_t kImaAdpcm = 0x11;
    static constexpr uint16_t kMpegLayer3 = 0x55;

    uint16_t format_tag = 0;
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t bytes_per_second = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;

    // 16-bit PCM of the given channels and rate.
    static SWaveFormat Pcm16(uint16_t channels, uint32_t rate) {
        SWaveFormat f;
        f.format_tag = kPcm;
        f.channels = channels;
        f.samples_per_second = rate;
        f.block_align = static_cast<uint16_t>(2 * channels);
        f.bytes_per_second = f.block_align * rate;
        f.bits_per_sample = 16;
        return f;
    }
    platform::AudioFormat ToAudioFormat() const {
        platform::AudioFormat a;
        a.channels = channels;
        a.rate = samples_per_second;
        return a;
    }
};
