// The shape every screen transition shares: a game task that the application owns once,
// started with borrowed surfaces, an owner and a completion callback; it draws in pass 1 at
// the default priority, a click ends it at once, and its finishing step calls the owner's
// callback exactly once.
//
// Start answers false, with the reason in the engine log, when the transition cannot run;
// the owner then must go on by itself, since no callback will come.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/game_task.h"

class CAlphaMap;
class CDirectDrawSurface;

class CTransitionTask : public CGameTask {
  public:
    int GetScreenWidth() const { return width_; }
    int GetScreenHeight() const { return height_; }
    // Whether a run is going on for an owner that waits for its callback.
    bool IsRunning() const { return GetOwner() != nullptr; }

  protected:
    // `name` is the class name, given to both the task and the handler part; width x height
    // is the screen the transition covers.
    CTransitionTask(const char* name, int width, int height);

    // The class's finishing step: its last picture, then EndRun.
    virtual void FinishRun() = 0;

    // A run still going on for an owner ends first through the class's finishing step, so
    // that owner's callback is not lost when the one instance is started again.
    void EndEarlierRun();
    // Hands over owner and callback and lists the task at the default priority; a task that
    // a finish in this same pass marked for removal stays listed.
    void Begin(CGameTask* owner, Callback callback);
    // Ends the run: the owner's callback, once.
    void EndRun() { CGameTask::Finish(); }

    // Logs why a Start refused and answers false.
    bool Refuse(const char* reason) const;
    // Refuses null surfaces; true when all of them are there.
    bool HasSurfaces(std::initializer_list<const CDirectDrawSurface*> surfaces) const;
    // Refuses a plane that is not exactly the screen's size. The plane stays the caller's,
    // who may load another picture into it while a run goes on, so the runs that read one
    // check it again every frame and end at their new picture once it no longer fits.
    bool HasScreenPlane(const CAlphaMap* plane) const;
    // Plain copy of the whole screen of `picture` into `target`.
    void CopyScreen(CDirectDrawSurface* target, CDirectDrawSurface* picture) const;

  private:
    const char* name_;
    int width_;
    int height_;
};
