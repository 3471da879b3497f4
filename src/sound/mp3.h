// The streaming converter: a private copy of an MP3 or compressed WAVE file converted one
// chunk (ten MP3 frames, or one WAVE block) at a time into a PCM buffer of 32 chunks, from
// which a stream's refills are served.
#pragma once

#include <cstdint>
#include <vector>

#include "core/lock.h"
#include "sound/acm.h"

class CMp3 : public CAcm {
  public:
    ~CMp3() override;

    // A RIFF WAVE or a raw MP3 held elsewhere: 2 neither a WAVE nor an MP3 header at all,
    // 4 or 5 a WAVE without format or data, 1 an MP3 header refused; else OpenFormat's result.
    int Open(const uint8_t* data, uint32_t size) override;
    // Copies the file, opens it and fills the PCM buffer; 1 when the source is shorter than
    // the PCM buffer (or any open failure, whose code is answered).
    int OpenStream(const uint8_t* data, uint32_t size);
    // Fills the bytes: 99 once the data is used up (the rest zeroed), else the refill's
    // result (0, or 2 when the buffer is full), 1 without buffer, 3 a failed conversion.
    int CopyPcm(uint8_t* destination, uint32_t bytes, int loop);
    void Rewind();
    int Close();

    uint32_t GetValidBytes() const { return valid_bytes_; }

  private:
    int Refill(int loop);

    uint32_t chunk_bytes_ = 0;
    uint32_t valid_bytes_ = 0;
    std::vector<uint8_t> source_copy_;
    const uint8_t* source_ptr_ = nullptr;
    uint32_t source_length_ = 0;
    uint32_t source_pos_ = 0;
    std::vector<uint8_t> pcm_buffer_;
    uint32_t slack_ = 0;  // room past the 32 chunks for the extra frames a chunk may give
    std::vector<uint8_t> scratch_;
    CLock lock_;
};
