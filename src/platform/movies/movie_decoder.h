// The FFmpeg side of a movie: demuxing from a MovieSource through a custom input, decoding the
// first video stream (and the first sound stream when asked), converting pictures to a pixel
// layout and sound to 44100 Hz 16-bit stereo. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie_source.h"
#include "platform/movie_stream.h"

namespace platform::movies {

class MovieDecoder {
  public:
    enum class Step {
        kVideo,     // a picture is ready: ConvertVideo, VideoTime
        kAudio,     // sound is ready: AudioSamples, AudioFrames, AudioTime
        kProgress,  // input was consumed; call again
        kBlocked,   // nothing can be done until there is room for a picture or sound
        kEnded,     // every picture and all sound were handed out
        kFailed,    // the bytes cannot be read or decoded further: Error()
    };

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    bool Open(std::unique_ptr<MovieSource> source, MoviePixelLayout layout, bool with_audio);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasAudio() const;
    // 100 ns units; 0 when the file does not tell.
    int64_t Duration() const { return duration_; }
    // Time between two pictures, 100 ns.
    int64_t FrameInterval() const { return frame_interval_; }

    Step Next(bool video_room, bool audio_room);
    void ConvertVideo(uint8_t* pixels, int pitch);
    int64_t VideoTime() const { return video_time_; }
    const int16_t* AudioSamples() const;
    size_t AudioFrames() const { return audio_frames_; }
    int64_t AudioTime() const { return audio_time_; }

    // Moves to the key frame at or before `time`; false (with Error()) when the file cannot.
    bool Seek(int64_t time);
    const std::string& Error() const { return error_; }

  private:
    struct Codec;
    Step Fail(const std::string& what, int code);
    Step SkipDamaged(const std::string& what, int code);
    Step Receive(Codec& codec, bool is_video);
    Step Feed();
    int64_t ToTime(int64_t pts, int stream) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    int64_t duration_ = 0;
    int64_t frame_interval_ = 333333;
    int64_t origin_ = 0;  // the first picture's time in the file
    // Damaged packets or frames in a row that are passed over before the movie ends.
    static constexpr int kDamagedLimit = 32;
    int damaged_in_a_row_ = 0;
    int64_t video_time_ = 0;
    int64_t audio_time_ = 0;
    size_t audio_frames_ = 0;
    std::string error_;
};

}  // namespace platform::movies
