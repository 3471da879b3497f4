// The mixer behind the audio device: voices that behave like the old secondary sound buffers
// (a byte ring of 16-bit PCM with a play cursor and a write cursor, played once or looping,
// volume in hundredths of a decibel, pan from -10000 to 10000) mixed into 44100 Hz 16-bit
// stereo. Other rates and mono are resampled linearly; a 44100 Hz stereo voice at full volume
// and centre pan passes bit for bit. The sum is clamped to 16 bits.
//
// A queue voice is fed from any thread (a movie's sound): the producer pushes PCM behind what
// the mixer has taken, and the mixer plays silence when the queue runs dry.
//
// Every voice operation and the mixing take the mixer's one lock, so voices may be changed from
// the window thread, the timer thread and a decoder thread while the audio callback mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr uint32_t kMixRate = 44100;
inline constexpr int kMixChannels = 2;
inline constexpr int kSilentVolume = -10000;  // hundredths of a decibel

// 16-bit signed little-endian interleaved PCM.
struct AudioFormat {
    uint16_t channels = 2;
    uint32_t rate = kMixRate;
    uint32_t BlockAlign() const { return 2u * channels; }
    uint32_t BytesPerSecond() const { return BlockAlign() * rate; }
};

class AudioMixer;

class AudioVoice {
  public:
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const AudioFormat& Format() const { return format_; }
    uint32_t SizeBytes() const { return size_bytes_; }

    // Copies bytes into the ring at offset, wrapping at its end; false when offset or length
    // lies outside the ring.
    bool Write(uint32_t offset, const void* data, uint32_t bytes);
    void Play(bool looping);
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    // Byte offsets of the next frame the mixer takes and of the first byte that is safe to
    // write (a little ahead, as the mixer reads in blocks).
    void GetPosition(uint32_t* play, uint32_t* write) const;
    void SetPosition(uint32_t byte_offset);
    void SetVolume(int hundredths_db);
    void SetPan(int pan);
    int GetVolume() const;
    int GetPan() const;

    // Queue voices: appends PCM behind what is waiting; answers the bytes taken (less when the
    // queue is full). Frames waiting to be mixed; Clear drops them.
    uint32_t Push(const void* data, uint32_t bytes);
    uint32_t QueuedBytes() const;
    void Clear();

  private:
    friend class AudioMixer;
    AudioVoice(AudioMixer& mixer, const AudioFormat& format, uint32_t size_bytes, bool queue);
    // Adds up to `frames` output frames into acc (interleaved stereo); caller holds the lock.
    void MixInto(int32_t* acc, uint32_t frames);
    void UpdateGains();
    uint32_t RingFrames() const { return size_bytes_ / format_.BlockAlign(); }

    AudioMixer& mixer_;
    AudioFormat format_;
    uint32_t size_bytes_;
    bool queue_;
    std::vector<int16_t> samples_;
    // Position in source frames, 32.32 fixed point; the step per output frame likewise.
    uint64_t position_ = 0;
    uint64_t step_;
    bool playing_ = false;
    bool looping_ = false;
    int volume_ = 0;
    int pan_ = 0;
    int32_t gain_left_ = 65536;  // 16.16
    int32_t gain_right_ = 65536;
    // Queue voices: frames waiting and where the producer writes next.
    uint32_t queued_frames_ = 0;
    uint32_t queue_write_frame_ = 0;
};

class AudioMixer {
  public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A stopped voice holding silence, of `size_bytes` (rounded down to whole frames, at least
    // one); null for a format of neither one nor two channels or a rate of 0.
    std::unique_ptr<AudioVoice> CreateVoice(const AudioFormat& format, uint32_t size_bytes);
    // A voice fed through Push, holding at most `capacity_bytes` waiting.
    std::unique_ptr<AudioVoice> CreateQueueVoice(const AudioFormat& format,
                                                 uint32_t capacity_bytes);

    // Mixes `frames` stereo frames of every playing voice into out (interleaved, 16-bit).
    void Render(int16_t* out, uint32_t frames);
    size_t VoiceCount() const;

  private:
    friend class AudioVoice;
    std::unique_ptr<AudioVoice> Add(std::unique_ptr<AudioVoice> voice);
    void Remove(AudioVoice* voice);

    mutable std::mutex mutex_;
    std::vector<AudioVoice*> voices_;
    std::vector<int32_t> accumulator_;
};

// Hundredths of a decibel as a 16.16 amplitude factor: 0 gives exactly 65536, -10000 and below
// give 0.
int32_t VolumeToGain(int hundredths_db);

}  // namespace platform
