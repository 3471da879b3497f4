// A movie played from a MovieSource: video decoded on a thread of its own into a small pool of
// frames already in the display's pixel layout, sound resampled to 44100 Hz 16-bit stereo for
// a voice of the mixer to pull.
//
// The window thread asks each frame for the newest frame that is due and never waits for the
// decoder. The movie's time is the sound played when the movie has sound and a voice pulls
// it, else the process clock minus pauses. Times are counts of 100 ns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie_source.h"

namespace platform {

enum class MoviePixelLayout {
    k555,   // 16-bit x1r5g5b5
    k565,   // 16-bit r5g6b5
    k888,   // bytes blue, green, red
    k8888,  // 32-bit 0x00RRGGBB
};

int MovieBytesPerPixel(MoviePixelLayout layout);

// The movie's sound as the mixer pulls it, on the mixer's thread.
class MovieAudioFeed {
  public:
    virtual ~MovieAudioFeed() = default;
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // Fills `frames` interleaved stereo frames, at the movie's volume; silence where nothing is
    // decoded yet or the movie is paused. Answers the frames written (always `frames`).
    virtual size_t RenderAudio(int16_t* out, size_t frames) = 0;
};

// Where the movie's sound goes: a voice of the mixer connects the feed and pulls from it until
// it is disconnected. Disconnect returns only when no pull is running any more.
class MovieAudioSink {
  public:
    virtual ~MovieAudioSink() = default;
    virtual void Connect(MovieAudioFeed* feed) = 0;
    virtual void Disconnect() = 0;
};

// Whether streams opened from now on decode on a thread of their own (the default) or on the
// window thread inside TakeFrame, up to the frame that is due (tests, which drive the process
// clock by hand and need the same frames on every run).
void SetMovieDecoderThread(bool on);
bool MovieDecoderThread();

// Begins loading the movie decoder on a thread of its own, so that the first movie finds it
// ready; a stream opened before the load is done waits for it. Once per process; without
// this call the first Open loads it.
void StartLoadingMovieDecoder();

class MovieStream final : public MovieAudioFeed {
  public:
    struct Options {
        MoviePixelLayout layout = MoviePixelLayout::k8888;
        // Null: the sound is not decoded and the movie's time follows the process clock.
        MovieAudioSink* audio = nullptr;
        bool decoder_thread = MovieDecoderThread();
    };

    MovieStream();
    ~MovieStream() override;
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // Opens the movie's first video stream (and its first sound stream when a sink is given);
    // false, with the reason in Error(), when the bytes hold no playable video. The stream
    // starts stopped at time 0.
    bool Open(std::unique_ptr<MovieSource> source, const Options& options);
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;

    // Runs from time 0.
    void Play();
    // Moves to `time`; at or past the duration the movie is at its end at once.
    void Seek(int64_t time);
    void Pause();
    void Resume();
    bool IsPaused() const;
    // The movie's time, 0..duration; the duration once the file is played out.
    int64_t GetTime();
    int64_t GetDuration() const;
    // Hundredths of a decibel, clamped to -10000 (silent) .. 0 (full).
    void SetVolume(int volume);
    int GetVolume() const;

    // Copies the newest frame that is due into `pixels` (rows `pitch` bytes apart, the movie's
    // size, the layout given to Open): true when a frame newer than the last one was copied.
    bool TakeFrame(uint8_t* pixels, int pitch);

    // The memory of one decoded frame: FrameBytes() bytes, the movie's rows exactly width x
    // bytes-per-pixel apart, then two spare rows of zeros (a surface's pixel store has the
    // same layout, so the memory can change hands without a copy).
    size_t FrameBytes() const;
    // Hands over the newest frame that is due, newer than the last one handed out, or null.
    // The memory is the caller's until ReturnFrameBytes gives it (or one like it) back.
    std::unique_ptr<uint8_t[]> TakeFrameBytes();
    // Gives the decoder frame memory of FrameBytes() bytes to decode into: what TakeFrameBytes
    // answered, or the caller's own memory it replaced. Memory of another size is dropped.
    void ReturnFrameBytes(std::unique_ptr<uint8_t[]> bytes, size_t size);

    // True once the bytes could not be read or decoded further; Error() says why.
    bool HasFailed() const;
    std::string Error() const;

    size_t RenderAudio(int16_t* out, size_t frames) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::string last_error_;  // why the last Open failed
    int pending_volume_ = 0;  // kept across Open, as the player sets it before playing
};

}  // namespace platform
