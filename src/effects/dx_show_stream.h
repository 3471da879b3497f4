// The movie player's stream: a movie opened from its bytes, decoded into a frame surface of
// the movie's size in the display's pixel format. Times are counts of 100 ns, the volume is in
// hundredths of a decibel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/direct_draw_surface.h"
#include "platform/movie_source.h"
#include "platform/movie_stream.h"

class CDxShowStream {
  public:
    static constexpr int kSilent = -10000;

    // Closes what is open, then opens the movie with its sound going to `audio` (null: no
    // sound) and makes the frame surface. 1 opened; 0 failed, with the reason in Error().
    int Open(std::unique_ptr<platform::MovieSource> source, platform::MovieAudioSink* audio);
    void Close();
    bool IsOpen() const { return stream_.IsOpen(); }
    // Copies the next frame, when one is due, into the frame surface: 1 when it did.
    int Update();
    // The frame surface again after the display changed under it: 1, 0 when nothing is open.
    int ResetSample();
    // Clamped to -10000..0, kept for the next movie and applied at once.
    int SetVolume(int volume);
    int GetVolume() const { return volume_; }
    // Applies the kept volume and runs from time 0.
    void Play();
    void Seek(int64_t time) { stream_.Seek(time); }
    void Pause() { stream_.Pause(); }
    void Resume() { stream_.Resume(); }
    int64_t GetTime() { return stream_.GetTime(); }
    int64_t GetDuration() const { return stream_.GetDuration(); }
    int GetWidth() const { return stream_.Width(); }
    int GetHeight() const { return stream_.Height(); }
    CDirectDrawSurface& GetFrameSurface() { return frame_; }
    // The bytes could not be read or decoded to the end.
    bool HasFailed() const { return stream_.HasFailed(); }
    std::string Error() const { return stream_.Error(); }

  private:
    platform::MovieStream stream_;
    CDirectDrawSurface frame_;
    int volume_ = 0;
};
