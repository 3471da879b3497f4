// The movie player: a task that plays a movie file from the install folder into a surface the
// scene draws (or onto the back buffer, full screen), ends it at its end, on a skip or on a
// stop, and loops it when asked.
//
// Movie files are stored disguised as ".bmp" pictures; the player reads them through a view
// that serves the movie's own bytes, so nothing in the install folder is ever written or
// renamed. A ".mpg" is played as it is.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_task.h"
#include "effects/dx_show_stream.h"
#include "graphics/direct_draw_surface.h"
#include "script/game_services.h"
#include "script/movie_player.h"

namespace effects {
class MovieHost;
}

class CMovieDxShow : public CGameTask, public script::MoviePlayer {
  public:
    static constexpr uint32_t kPriority = 0xA0000000;
    static constexpr int kGameWidth = 1024;
    static constexpr int kGameHeight = 768;
    // The picture whose size is the length of every movie file's disguise.
    static constexpr char kDisguisePicture[] = "鍵.bmp";

    CMovieDxShow(script::GameServices& services, effects::MovieHost& host);
    ~CMovieDxShow() override;

    // ---- script::MoviePlayer
    int Play(const char* path, int visible, CDirectDrawSurface* target) override;
    int Stop() override;
    int Pause() override;
    int Resume() override;
    int OnDraw() override;
    int LoadFrameImage(const char* name) override;
    CDirectDrawSurface* GetFrameSurface() override { return &still_; }
    int GrabFrame(CDirectDrawSurface* destination, int x, int y, int w, int h, int sx,
                  int sy) override;
    void SetLoop(int loop) override { loop_ = loop; }
    int GetLoop() const override { return loop_; }
    int IsEnded() const override { return ended_; }
    void SetSkipAllowed(int allowed) override { skip_allowed_ = allowed; }
    int IsListed() const override;
    int SetVolume(int volume) override { return player_.SetVolume(volume); }

    // Every frame onto the back buffer.
    int PlayFullScreen(const char* path) { return Play(path, 1, nullptr); }
    int Start();
    // Nothing whilst the yes/no box is open; else the movie is at its end on the next frame.
    int RequestStop();
    int OnUpdate() { return 0; }
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    CDxShowStream& GetStream() { return player_; }
    const std::string& GetPath() const { return path_; }

  private:
    // Opens the movie behind the game path: 1 opened, 0 after its message box.
    int OpenMovie(const char* path);
    // The disguise's length: the size of kDisguisePicture in the picture archive, 0 without.
    uint32_t DisguiseSize();
    void ShowError(const char* text, const char* caption);

    script::GameServices& services_;
    effects::MovieHost& host_;
    int waiting_ = 1;  // the task is not playing: OnDraw does nothing
    CDxShowStream player_;
    std::string path_;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface still_;
    int visible_ = 0;
    int loop_ = 0;
    int ended_ = 0;
    int skip_allowed_ = 0;
    bool failure_logged_ = false;
};
