// A movie's decoder: demuxes from a MovieSource, decodes the first video stream (and the
// first sound stream when asked), converts pictures to a pixel layout and sound to 44100 Hz
// 16-bit stereo. Used by one thread at a time.
//
// The decoder lives in the movie module, a shared object loaded when movies are first needed
// (movie_module.h), so that the program starts without loading the media libraries.
#pragma once

#include <cstddef>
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

    virtual ~MovieDecoder() = default;

    virtual bool Open(std::unique_ptr<MovieSource> source, MoviePixelLayout layout,
                      bool with_audio) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool HasAudio() const = 0;
    // 100 ns units; 0 when the file does not tell.
    virtual int64_t Duration() const = 0;
    // Time between two pictures, 100 ns.
    virtual int64_t FrameInterval() const = 0;

    virtual Step Next(bool video_room, bool audio_room) = 0;
    virtual void ConvertVideo(uint8_t* pixels, int pitch) = 0;
    virtual int64_t VideoTime() const = 0;
    virtual const int16_t* AudioSamples() const = 0;
    virtual size_t AudioFrames() const = 0;
    virtual int64_t AudioTime() const = 0;

    // Moves to the key frame at or before `time`; false (with Error()) when the file cannot.
    virtual bool Seek(int64_t time) = 0;
    virtual const std::string& Error() const = 0;
};

}  // namespace platform::movies
