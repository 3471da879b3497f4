// What the game main object and the script commands ask of the movie player: play a movie
// file into a surface the scene draws, stop, pause and resume it, copy its current frame, and
// tell whether it still runs. The effects layer's player implements it.
#pragma once

#include <cstdint>

class CDirectDrawSurface;

namespace script {

class MoviePlayer {
  public:
    // Plays `path` (relative to the install folder). visible 1 copies every frame to `target`
    // (null: the back buffer) itself. 1 playing, 0 not.
    virtual int Play(const char* path, int visible, CDirectDrawSurface* target) = 0;
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    // One frame of the movie: the next frame if due, the end or the loop.
    virtual int OnDraw() = 0;
    virtual int LoadFrameImage(const char* name) = 0;
    // The still picture LoadFrameImage loaded (empty when none).
    virtual CDirectDrawSurface* GetFrameSurface() = 0;
    // Copies the rectangle of the current frame at (sx, sy) to `destination` at (x, y).
    virtual int GrabFrame(CDirectDrawSurface* destination, int x, int y, int w, int h, int sx,
                          int sy) = 0;
    virtual void SetLoop(int loop) = 0;
    virtual int GetLoop() const = 0;
    // 1 from the moment a stop is asked for or the movie stops, 0 whilst it plays.
    virtual int IsEnded() const = 0;
    // 1 lets the player end a movie that does not loop with a click or Enter.
    virtual void SetSkipAllowed(int allowed) = 0;
    // 1 whilst the player's task is in the task list.
    virtual int IsListed() const = 0;
    // Hundredths of a decibel.
    virtual int SetVolume(int volume) = 0;

  protected:
    ~MoviePlayer() = default;
};

// The path of a movie of the folder "movie" into `path`: false when the name is empty, names
// another folder (a separator or "..") or does not fit.
bool MakeMoviePath(const char* name, char* path, int size);

}  // namespace script
