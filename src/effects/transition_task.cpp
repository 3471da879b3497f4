/*
 * Carries the steps that all the transitions share around a run: checking borrowed inputs, closing
 * a run that is still pending and listing the task for its new owner. A derived Start runs its
 * checks first, so that a refusal there leaves the current run alone. It then closes that run,
 * stores its own fields and calls Begin last.
 */
#include "effects/transition_task.h"

#include "core/engine_log.h"
#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

CTransitionTask::CTransitionTask(const char* name, int width, int height)
    : name_(name), width_(width), height_(height) {
    SetName(name);
    SetHandlerName(name);
}

void CTransitionTask::EndEarlierRun() {
    // FinishRun draws with the surfaces of the earlier run, so this has to happen before Start
    // overwrites them.
    if (IsRunning()) {
        FinishRun();
    }
}

void CTransitionTask::Begin(CGameTask* owner, Callback callback) {
    SetOwner(owner);
    SetCallback(callback);
    CGameTask::Start(kDefaultPriority);
    // Finished earlier in this pass, the task is still linked with its kill flag set, and
    // the sweep after the pass would take the new run out.
    SetKill(0);
}

bool CTransitionTask::Refuse(const char* reason) const {
    GetEngineLog().Printf("%s: %s", name_, reason);
    return false;
}

bool CTransitionTask::HasSurfaces(std::initializer_list<const CDirectDrawSurface*> surfaces) const {
    for (const CDirectDrawSurface* surface : surfaces) {
        if (surface == nullptr) {
            return Refuse("a surface is missing");
        }
    }
    return true;
}

bool CTransitionTask::HasScreenPlane(const CAlphaMap* plane) const {
    if (plane == nullptr || plane->IsEmpty()) {
        return Refuse("the rule plane is empty");
    }
    if (plane->GetWidth() != width_ || plane->GetHeight() != height_) {
        return Refuse("the rule plane is not the size of the screen");
    }
    return true;
}

void CTransitionTask::CopyScreen(CDirectDrawSurface* target, CDirectDrawSurface* picture) const {
    target->Blt(0, 0, width_, height_, picture, 0, 0, 0);
}
