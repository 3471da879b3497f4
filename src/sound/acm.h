// The converter of compressed sound to 16-bit PCM: the WAVE codings through our own codec
// (wave_codecs.h) and MPEG audio through libmpg123. `CAcm::Open` parses a raw MP3 file and
// opens the conversion of all of it; `CAcm::OpenFormat` opens the conversion of a WAVE coding.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/mp3_header.h"
#include "sound/wave_codecs.h"

struct mpg123_handle_struct;

class CAcm {
  public:
    CAcm() = default;
    virtual ~CAcm();
    CAcm(const CAcm&) = delete;
    CAcm& operator=(const CAcm&) = delete;

    // A raw MP3: 5 to 9 for the header (mp3_header.h), 1 for a refused layer, else the result
    // of opening the conversion (1 when the decoder refuses the format).
    virtual int Open(const uint8_t* data, uint32_t size);
    // A WAVE coding over the data: 1 no PCM format for it, 4 no bytes; 0 open.
    virtual int OpenFormat(const SRiffWave& wave, const uint8_t* data, uint32_t size);
    // Converts the whole source: 1 not open, 3 nothing converted; 0.
    virtual int ConvertAll(std::vector<uint8_t>& out);
    // Converts one piece of the source, appending to out: 1 not open, 3 failed; 0.
    int ConvertChunk(const uint8_t* source, uint32_t length, std::vector<uint8_t>& out,
                     uint32_t* produced);
    // Forgets what the decoder holds of earlier pieces (a stream that starts over).
    void ResetDecoder();

    const SWaveFormat* GetPcmFormat() const { return open_ ? &pcm_format_ : nullptr; }
    uint32_t GetPcmSize() const { return open_ ? pcm_size_ : 0; }
    uint32_t GetConvertedBytes() const { return converted_; }
    bool IsOpen() const { return open_; }
    void CloseStream();

  protected:
    // Opens the MP3 conversion of the header's format; pcm_size_ covers `size` source bytes.
    int OpenMp3(const SMp3Header& header, const uint8_t* data, uint32_t size);
    // Upper bound of the PCM bytes `source_bytes` of the open source give.
    uint32_t PcmBytesFor(uint32_t source_bytes) const;

    const uint8_t* source_data_ = nullptr;
    uint32_t source_size_ = 0;
    SWaveFormat pcm_format_;
    SMp3Header mp3_;
    uint32_t pcm_size_ = 0;
    uint32_t converted_ = 0;
    bool open_ = false;

  private:
    CWaveCodec codec_;
    mpg123_handle_struct* mpg_ = nullptr;
};
