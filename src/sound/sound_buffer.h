// One sound of the mixer: static (the whole sound decoded to PCM when it is made) or a stream
// (a ring of one second of PCM that the 500 ms refill timer tops up on the timer thread from
// the buffer's Ogg or MP3 decoder).
//
// Every operation takes the buffer's lock, so the refill on the timer thread never meets a
// buffer that the window thread is changing. The refill re-arms only while its arming is the
// current one: Stop and Release cancel it, and a refill that waited for the lock meanwhile
// ends without running again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/lock.h"
#include "core/mm_timer.h"
#include "sound/mp3.h"
#include "sound/ogg_vorbis.h"

namespace platform {
class AudioMixer;
class AudioVoice;
}  // namespace platform

class CSoundBuffer : public CMMTimer {
  public:
    static constexpr int kNone = 0;
    static constexpr int kStaticKind = 1;
    static constexpr int kStreamKind = 2;
    static constexpr uint32_t kRefillMs = 500;
    // Results of Decode and ReadStream.
    static constexpr int kEndOfData = 99;
    static constexpr int kPaused = 13;
    static constexpr int kNoBuffer = 15;
    static constexpr int kNoCursor = 16;

    CSoundBuffer() = default;
    ~CSoundBuffer() override;

    // 0 made; else the code of what failed (sound_decode.h for the decoding; 7 no voice).
    int CreateStaticSoundBuffer(platform::AudioMixer* device, const uint8_t* data, uint32_t size);
    // 0 made; 1 neither Ogg nor a streamable MP3 or WAVE; 7 no voice.
    int CreateStreamSoundBuffer(platform::AudioMixer* device, const uint8_t* data, uint32_t size);

    // 0 playing, 1 no sound, 2 already playing.
    int Play(int loop);
    void Stop();
    // 0 paused, 1 no sound or not playing.
    int Pause();
    void Release();
    // 1 for a value above 0 or below -10000 (nothing changes); else stored and, unless muted,
    // given to the voice: 0.
    int SetVolume(int volume);
    void SetMute(int flag);
    int SetPan(int pan);
    void SetLoopPosition(int ms);
    int IsPlaying();
    int IsPaused();
    int GetLoop();
    int GetKind();
    int GetVolume();
    int IsMuted();

    // Fills the bytes from the open stream decoder: 99 at the end of the data, 0 with none.
    int Decode(uint8_t* destination, uint32_t bytes, int loop);
    // One refill of the ring from the write offset up to the play cursor.
    int ReadStream();
    static void StreamTimerProc(uint32_t timer_id, uintptr_t user);

    // The mixer's voices are never lost: 1 without sound, else 0.
    int RestoreLost();
    // Reads the disk file and makes a static sound of it: 0, or 1 when that fails.
    int LoadFile(platform::AudioMixer* device, const char* name);
    void SetFileName(const char* name) { file_name_ = name != nullptr ? name : ""; }
    const std::string& GetFileName() const { return file_name_; }

    // The voice (tests and the sound viewer look at it); null without sound.
    platform::AudioVoice* GetBuffer() { return voice_.get(); }
    uint32_t GetWriteOffset();
    int GetEndCounter();

  private:
    // Takes the buffer out of the stream list and drops its sound; caller holds the lock.
    void DropSound();
    void RefillWholeRing();

    uint32_t write_offset_ = 0;
    int bytes_per_second_ = 0;
    int paused_ = 0;
    uint32_t ring_size_ = 0;
    CLock lock_;
    std::unique_ptr<platform::AudioVoice> voice_;
    int muted_ = 0;
    int volume_ = 0;
    int end_counter_ = 0;
    int kind_ = kNone;
    CMp3 mp3_;
    COggVorbis ogg_;
    std::string file_name_;
    int loop_ = 0;
    int loop_back_ms_ = 0;
    std::vector<uint8_t> scratch_;
};
