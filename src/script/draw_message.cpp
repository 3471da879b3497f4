/*
 * Runs a task whose draw pass calls back into the game main task, painting onto the surface last
 * given to Start.
 */
#include "script/draw_message.h"

#include "core/task_list.h"
#include "script/game_main.h"

CDrawMessage::CDrawMessage(script::GameServices& app) : app_(app) {
    SetName("CDrawMessage");
    SetHandlerName("CDrawMessage::【メッセージ表示を管理】");
    SetHandler(0, &CDrawMessage::OnUpdate);
    SetHandler(1, &CDrawMessage::OnDraw);
}

int CDrawMessage::Start(CDirectDrawSurface* target) {
    target_ = target;
    CGameTask::Start(kPriority);
    return 1;
}

int CDrawMessage::Suspend(int flag) {
    CGameTask::Suspend(flag);
    return 1;
}

int CDrawMessage::Abort() {
    if (app_.GetTaskList().Contains(this)) {
        // Owner and callback are dropped before Finish, so ending the task finds neither to return
        // to.
        SetOwner(nullptr);
        ClearCallback();
        Finish();
    }
    return 1;
}

int CDrawMessage::OnDraw() {
    CGameMain& game = app_.GetGameMain();
    game.DrawLayerAnimations(target_);
    game.DrawZoomLayers(target_);
    // Scene mode 1 keeps the layers but leaves out the message windows.
    if (game.GetSceneMode() != 1) {
        game.DrawWindows(target_);
    }
    return 1;
}
