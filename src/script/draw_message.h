// The message drawing task: over the scene the game main task drew, it draws the image
// layers' eye-blink animations, the zoom layers and the message windows. Being a task of its
// own at a later priority, it can be suspended on its own: the game screens hide the windows
// by suspending it.
#pragma once

#include <cstdint>

#include "core/game_task.h"

class CDirectDrawSurface;
#include "script/game_services.h"

class CDrawMessage : public CGameTask {
  public:
    static constexpr uint32_t kPriority = 0x90000000;

    explicit CDrawMessage(script::GameServices& app);

    // Stores the target and starts the task, after the game main task and before the system
    // button bar in each pass.
    int Start(CDirectDrawSurface* target);
    int Suspend(int flag);
    // Ends the task without handing control back to an owner, when it runs.
    int Abort();
    int OnUpdate() { return 0; }
    int OnDraw();

  private:
    script::GameServices& app_;
    CDirectDrawSurface* target_ = nullptr;
};
