// Ogg Vorbis over a memory image through vorbisfile, decoded in blocks of at most 4096 bytes
// with the overshoot of the last block kept in a carry, looping to the start or back to a
// loop-back position at the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/lock.h"
#include "sound/wave_format.h"

struct OggVorbis_File;

class COggVorbis {
  public:
    static constexpr int kCarrySize = 4096;

    COggVorbis();
    virtual ~COggVorbis();
    COggVorbis(const COggVorbis&) = delete;
    COggVorbis& operator=(const COggVorbis&) = delete;

    // Opens the image in place: 1 null data, 2 not "OggS", 3 refused by the decoder; 0.
    int Open(const uint8_t* data, uint32_t size);
    // The same on a private copy: 1 null data or refused, 2 not "OggS"; 0.
    int OpenCopy(const uint8_t* data, uint32_t size);
    // 0 served from the carry alone, 1 decoded (or looped), 99 the end (rest zeroed).
    int ReadPcm(uint8_t* destination, uint32_t bytes, int loop);
    void TimeSeek(int ms);
    void ClearCarry();
    void SetLoopBack(int ms);
    void Close();
    bool IsOpen() const { return open_; }
    uint32_t GetPcmBytes() const { return open_ ? pcm_bytes_ : 0; }
    const SWaveFormat* GetFormat() const { return open_ ? &format_ : nullptr; }

    static size_t fread_memory(void* destination, size_t size, size_t count, void* self);
    static int fseek_memory(void* self, int64_t offset, int origin);
    static int fclose_memory(void* self);
    static long ftell_memory(void* self);

  private:
    int OpenAs(const uint8_t* data, uint32_t size, bool copy);
    int OpenImage(const uint8_t* data, uint32_t size);

    uint32_t pcm_bytes_ = 0;
    bool open_ = false;
    uint32_t data_size_ = 0;
    std::vector<uint8_t> copy_;
    int64_t position_ = 0;
    const uint8_t* data_ = nullptr;
    SWaveFormat format_;
    OggVorbis_File* file_;  // the decoder state, made once
    uint8_t carry_[kCarrySize] = {};
    int carry_bytes_ = 0;
    CLock lock_;
    int loop_back_ms_ = 0;
};
