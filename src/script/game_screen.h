// What the game main object asks of the screens that open over it (the back log, the tarot
// pick, ...), which live in the screens layer above the script: open with an owner to call
// back, and abort.
#pragma once

#include "core/game_task.h"

namespace script {

// The screens the game opens over itself, one of each.
enum class GameScreenId {
    kBacklog,
    kTarot,
    kCount,
};

class GameScreen {
  public:
    // Opens the screen; when it closes it calls `callback` on `owner` once. 1 opened; 0 when
    // it already runs or has nothing to show.
    virtual int Open(CGameTask* owner, CGameTask::Callback callback) = 0;
    // Takes a running screen down at once without calling its owner back.
    virtual void Abort() = 0;

  protected:
    ~GameScreen() = default;
};

}  // namespace script
