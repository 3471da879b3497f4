// The collection: which of the hundred collectable items the player has found (the numeric
// variables "g_ts001" to "g_ts100"), twenty at a time with a scroll thumb, and the two bonus
// scenarios at 50 and at 100 items. It has its own 800 x 600 layout. Only the return to the
// title from its own bonus scenarios opens it.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"
#include "screens/layout_row.h"
#include "screens/mode_extra.h"

class CTextRenderer;

class CModeRemix : public CModeExtra {
  public:
    static constexpr int kItems = 100;
    static constexpr int kRowBound = 7;
    static constexpr int kLastPosition = 16;
    static constexpr int kThumbStep = 29;
    static constexpr int kLastThumb = 470;

    // Rows of "system6-4.lib".
    static constexpr int kUpRow = 1;
    static constexpr int kDownRow = 2;
    static constexpr int kMainPageRow = 3;
    static constexpr int kExtraPageRow = 4;
    static constexpr int kFirstBonusRow = 5;
    static constexpr int kSecondBonusRow = 6;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 2;        // to the title's extra page
    static constexpr int kLeaveToMain = 4;  // to the title's main page
    static constexpr int kCloseToMain = 5;

    CModeRemix(script::GameServices& game, CVariableManager& variables, CTitle& title,
               CTextRenderer& text);

    // reset 1 starts the list at its top, 0 where it was. 1 opened; 0 when already open.
    int Open(CGameTask* owner, Callback callback, int reset);

    int OnUpdate();
    // The way to the title's main page; the other states are the modes' own.
    int OnDraw();

    int GetFound() const { return found_; }
    int GetPosition() const { return position_; }
    int GetThumb() const { return thumb_; }
    // The background for the number found.
    static const char* BackgroundFor(int found);

  protected:
    void ReleaseSurfaces() override;

  private:
    bool IsFound(int n) const;
    void DrawFirstFrame(CDirectDrawSurface* target) override;
    void DrawFrame(CDirectDrawSurface* target) override;
    void DrawItem(CDirectDrawSurface* target, int i);
    void DrawFoundCount(CDirectDrawSurface* target);
    void ActOnClick();
    void Drag();
    void SetPosition(int position);

    CTextRenderer& text_;
    CDirectDrawSurface background_;
    CDirectDrawSurface parts_;
    CDirectDrawSurface items_;
    int32_t position_ = 0;
    int32_t thumb_ = 0;
    int32_t dragging_ = 0;
    int32_t drag_offset_x_ = 0;
    int32_t drag_offset_y_ = 0;
    int32_t found_ = 0;
    SLayoutRow layout_[kRowBound] = {};
};
