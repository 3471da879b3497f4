// What every full-page screen (the title, the configuration, the save/load screen, the back
// log, the tarot pick, the extra modes) shares: opening with an owner and a callback, the
// 500 ms cross-fade in and back, the hover test, the held and clicked flags, leaving, closing
// and aborting. A screen keeps only its own rows, pictures and states.
//
// How a screen uses it:
//   - Derive from it, pass the task name and description, install the pass-0 and pass-1
//     handlers with SetHandler in the constructor.
//   - Open: `if (!OpenPage(owner, callback, priority)) return 0;`, then its own fields, its
//     layout table (screens::ReadLayoutTable), its pictures.
//   - Pass 1: a screen with the usual four states installs RunPage and overrides DrawFrame
//     (and where it differs DrawFirstFrame, HidesSystemButtons, OnLeave, OnClose). A screen of
//     its own states draws the first frame into WorkSurfaceA(), then calls FadeIn(): the
//     screen is out of the task list while the fade runs and comes back in state 1.
//   - Pass 0 in its running state: hover_ = HoverRow(rows, first, last); act on clicked_.
//   - Its leave state: FadeBack() (a fade only when the owner is the game main object);
//     the next state, run at once or after the fade, calls ClosePage().
//   - OnMessage comes from here (the left button's held and clicked flags, the right button
//     leaving to the state given to the constructor); override OnRightRelease or
//     OnRightPress where a screen differs, ReleaseSurfaces to free its pictures.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "script/game_services.h"

class CDirectDrawSurface;
struct SLayoutRow;

class CFullPageScreen : public CGameTask {
  public:
    static constexpr uint32_t kFadeMs = 500;
    // The states every screen starts with: the first frame and its fade in, then running.
    static constexpr int kFadeIn = 0;
    static constexpr int kRun = 1;

    // Ends a screen that is open (listed, or waiting for its fade): no callback reaches the
    // owner, and a fade still running does not bring the screen back.
    void Abort();
    // Open: listed, or out of the list only while its own fade runs.
    bool IsOpen() const;

    int GetState() const { return state_; }
    // The state a right-button release sets; the state after it closes the screen.
    int GetLeaveState() const { return leave_state_; }
    int GetHover() const { return hover_; }

    // The click rules of the full-page screens (the yes/no box on top takes the clicks).
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

  protected:
    // `leave_state` is the state a right-button release sets.
    CFullPageScreen(script::GameServices& game, const char* name, const char* description,
                    int leave_state);

    // Refuses (false) when the screen is open; else takes owner and callback, lists the
    // task at `priority` and clears clicked, held, state and hover.
    bool OpenPage(CGameTask* owner, Callback callback, uint32_t priority);
    // The first frame is in WorkSurfaceA(): cross-fades from the screen to it, state 1.
    // `done` restarts the screen when the fade ends; a screen's own callback calls
    // ResumeAfterFade.
    void FadeIn(Callback done = static_cast<Callback>(&CFullPageScreen::ResumeAfterFade));
    // When the owner is the game main object: the scene into work surface A and the fade back
    // to it. True when a fade runs (the screen is out of the list until it ends).
    bool FadeBack();
    // Finish (the owner's callback, once) and the release of the screen's surfaces.
    void ClosePage();
    // Pass 1 through the usual four states: state 0 draws the first frame into work surface A
    // and fades in to it, hiding the system buttons where HidesSystemButtons says so; state 1
    // draws each frame into the back buffer; the leave state fades back (after OnLeave) and
    // goes to the state after it, which closes the screen (after OnClose).
    int RunPage();
    // Copies the back buffer into `snapshot` and cross-fades it into `picture` over `ms`,
    // calling `done` when it ends; true when the fade runs (the screen is then out of the
    // list). When it cannot run the screen simply goes on.
    bool CrossFade(uint32_t ms, CDirectDrawSurface* snapshot, CDirectDrawSurface* picture,
                   Callback done = static_cast<Callback>(&CFullPageScreen::ResumeAfterFade));
    // The fade's callback: the screen runs again at the default priority, unless it was
    // aborted or closed while the fade ran.
    int ResumeAfterFade();

    // The last row of first..last under the mouse (edges count), 0 while the yes/no box shows.
    int HoverRow(const SLayoutRow* rows, int first, int last) const;
    // Draws the row in its state from the sheet: 3 when forced, else by hover_ and held_.
    void DrawRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet, const SLayoutRow* rows,
                 int row, bool forced) const;
    // Copies a screen's worth of `picture` from (sx, sy) over the target, all of it marked
    // for presenting.
    static void CopyScreen(CDirectDrawSurface* target, CDirectDrawSurface* picture, int sx = 0,
                           int sy = 0);
    // The mouse, or (0, 0) while the yes/no box shows so that no button looks hovered.
    void GetDrawingMousePos(int* x, int* y) const;
    bool IsYesNoShown() const;
    bool IsOwnedByGame() const;

    // A right-button release while no yes/no box shows: 1 takes the message. By default the
    // screen goes to its leave state.
    virtual int OnRightRelease();
    // A right-button press: 1 takes the message (the default).
    virtual int OnRightPress() { return 1; }
    // The frames RunPage draws: the running ones, and the first (by default like the others).
    virtual void DrawFrame(CDirectDrawSurface* /*target*/) {}
    virtual void DrawFirstFrame(CDirectDrawSurface* target) { DrawFrame(target); }
    // Whether RunPage hides the system buttons as the screen fades in.
    virtual bool HidesSystemButtons() const { return true; }
    // What a screen does as RunPage leaves it, before the fade back, and as it closes it.
    virtual void OnLeave() {}
    virtual void OnClose() {}
    // What the fade back ends on: the game's scene.
    virtual void DrawReturnScene(CDirectDrawSurface* target);
    // Frees the screen's pictures when it closes or is aborted.
    virtual void ReleaseSurfaces() {}

    CDirectDrawSurface* BackBuffer() const;
    CDirectDrawSurface* WorkSurfaceA() const { return &game_.GetWorkSurfaceA(); }
    CDirectDrawSurface* WorkSurfaceB() const { return &game_.GetWorkSurfaceB(); }

    script::GameServices& game_;
    int32_t clicked_ = 0;
    int32_t held_ = 0;
    int32_t state_ = 0;
    int32_t hover_ = 0;

  private:
    int leave_state_;
    // A fade of this screen runs and should bring it back.
    bool fade_pending_ = false;
};
