// The music room: a button for each track of "サウンドリスト.csv". An Ogg track plays on
// screen channel 1, a movie full screen, a scenario in scene mode 3 (its return to the title
// brings the music room back); stop, pause and the loop flag act on the music.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"
#include "screens/extra_list.h"
#include "screens/layout_row.h"
#include "screens/mode_extra.h"

class CModeSound : public CModeExtra {
  public:
    static constexpr int kTracks = 30;
    static constexpr int kTrackRows = 28;  // tracks 28 and 29 have no button
    static constexpr int kRowBound = 34;
    static constexpr int kMusicChannel = 1;

    // Rows of "system6-3.lib".
    static constexpr int kPlayRow = 1;
    static constexpr int kStopRow = 2;
    static constexpr int kPauseRow = 3;
    static constexpr int kLoopRow = 4;
    static constexpr int kBackRow = 5;
    static constexpr int kFirstTrackRow = 6;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 2;

    CModeSound(script::GameServices& game, CVariableManager& variables, CTitle& title);

    // 1 opened; 0 when the music room is already open.
    int Open(CGameTask* owner, Callback callback);

    int OnUpdate();

    int GetCurrentTrack() const { return current_; }
    int GetLoop() const { return loop_; }
    const char* GetTrack(int k) const { return tracks_[k]; }

  protected:
    int OnRightRelease() override;
    void ReleaseSurfaces() override;
    // Leaving stops the track's sounds; the title's music plays again as it opens.
    void OnLeave() override;
    void ReturnToTitle() override;

  private:
    void DrawFrame(CDirectDrawSurface* target) override;
    void ActOnClick();
    void PlayCurrent();
    void ReadTracks();
    bool IsMoviePlaying();

    CDirectDrawSurface background_;
    CDirectDrawSurface parts_;
    char tracks_[kTracks][screens::kExtraTextSize] = {};
    int32_t current_ = 0;
    int32_t loop_ = 0;
    SLayoutRow layout_[kRowBound] = {};
};
