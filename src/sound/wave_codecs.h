// Our converter of the compressed WAVE codings to 16-bit PCM: IMA-ADPCM, MS-ADPCM, A-law and
// u-law (and PCM itself, copied). Blocks are decoded whole; a block cut short at the end of the
// data gives the samples it holds.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/riff_wave.h"

class CWaveCodec {
  public:
    // Checks the coding and its fields; false when it is not one we convert or its fields
    // cannot describe real data (no channels, a block too small for its header ...).
    bool Open(const SWaveFormat& format, const uint8_t* fmt, uint32_t fmt_size);
    bool IsOpen() const { return open_; }
    // The PCM the coding decodes to.
    const SWaveFormat& PcmFormat() const { return pcm_; }
    // Source bytes of one block (the unit a stream converts at a time).
    uint32_t BlockBytes() const { return block_bytes_; }
    // Upper bound of the PCM bytes that `source_bytes` decode to.
    uint32_t PcmBytesFor(uint32_t source_bytes) const;
    // Appends the PCM of the source to out; answers the bytes appended.
    uint32_t Decode(const uint8_t* source, uint32_t source_bytes, std::vector<uint8_t>& out) const;

  private:
    uint32_t DecodeImaBlock(const uint8_t* block, uint32_t bytes, int16_t* out) const;
    uint32_t DecodeMsBlock(const uint8_t* block, uint32_t bytes, int16_t* out) const;

    bool open_ = false;
    SWaveFormat source_;
    SWaveFormat pcm_;
    uint32_t block_bytes_ = 0;
    uint32_t samples_per_block_ = 0;        // per channel, ADPCM codings
    std::vector<int16_t> ms_coefficients_;  // pairs
};
