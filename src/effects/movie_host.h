// What the movie player asks of the game application beyond its file services: whether
// movies are switched on, whether the yes/no box is open, the main window's swallowed message,
// the owner of its message boxes and the mixer voice its sound goes to.
#pragma once

#include <cstdint>

namespace platform {
class MovieAudioSink;
class Window;
}  // namespace platform

namespace effects {

class MovieHost {
  public:
    // 0 when "movie.ini" exists in the install folder.
    virtual int IsMovieEnabled() const = 0;
    virtual int IsYesNoOpen() const = 0;
    virtual void SetSwallowMessage(uint32_t message) = 0;
    virtual platform::Window* GetMessageBoxOwner() = 0;
    // Null plays movies without sound.
    virtual platform::MovieAudioSink* GetMovieAudioSink() = 0;

  protected:
    ~MovieHost() = default;
};

}  // namespace effects
