// The back-log screen: the pages read so far over the darkened scene, newest first, each with
// its text as it was laid out, the speaker's name plate and, when the page had voices, a
// button that plays them again. The wheel, Page Up and Page Down, the arrow buttons and the
// scroll bar move by one entry; scrolling down past the newest entry leaves the screen.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"
#include "screens/full_page_screen.h"
#include "script/game_records.h"
#include "script/game_screen.h"

// One rendered entry on the text layer.
struct SBacklogRow {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t voice_x;  // 196 when the entry has a voice, else 0
    int32_t voice_y;
    char voices[kBacklogVoices][kRecordNameSize];
};

class CHistory : public CFullPageScreen, public script::GameScreen {
  public:
    static constexpr int kRowCount = 20;
    static constexpr int kThumbRange = 668;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 2;

    explicit CHistory(script::GameServices& game);

    // Refused (0) while the screen is open or the back log is empty; shows the newest entry
    // at the top.
    int Open(CGameTask* owner, Callback callback) override;
    void Abort() override { CFullPageScreen::Abort(); }

    int GetIndex() const { return index_; }
    int GetCount() const { return count_; }
    int GetThumb() const { return thumb_; }
    int IsDragging() const { return dragging_; }
    const SBacklogRow& GetRow(int r) const { return rows_[r]; }

    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

  private:
    // Renders the entries from the index down into the text layer and notes their rows.
    void RenderTextLayer();
    void DrawInto(CDirectDrawSurface* target);
    // The first frame renders the text layer; each running frame follows the scroll bar.
    void DrawFirstFrame(CDirectDrawSurface* target) override;
    void DrawFrame(CDirectDrawSurface* target) override;
    void OnLeave() override;
    // The scroll bar's track and thumb under a held button move the index; `tapped` is a
    // click of this frame whose button is up again.
    void FollowScrollBar(bool tapped);
    // Index moved by the keys or the wheel: thumb and text layer follow.
    void ScrollTo(int index);
    int ThumbOf(int index) const;
    void PlayRowVoices(const SBacklogRow& row);
    void StopVoices();
    void ReleaseSurfaces() override;

    int32_t dragging_ = 0;
    int32_t index_ = 0;
    int32_t count_ = 0;
    int32_t thumb_ = 0;
    CDirectDrawSurface background_;
    CDirectDrawSurface sheet_;
    CDirectDrawSurface text_layer_;
    SBacklogRow rows_[kRowCount] = {};
};
