/*
 * Runs a private list of flake tasks once a frame: the view is rebuilt, the timed pass 0 runs when
 * due, pass 1 runs every time, and retiring follows once the frame is closed.
 */
#include "effects/snow_effect.h"

#include "core/engine_time.h"

CSnowEffect::CSnowEffect() {
    SetName("CSnowEffect");
    SetHandler(0, &CSnowEffect::OnUpdate);
}

CSnowEffect::~CSnowEffect() {
    flakes_.RemoveAll();
}

void CSnowEffect::SetCamera(const CVector3& position, const CVector3& rotation) {
    // Started afresh each time, or the moves of earlier frames would add up.
    view_.SetIdentity();
    view_.TranslateByVector(position.Negate());
    view_.RotateByVector(rotation.Negate());
}

int CSnowEffect::OnUpdate() {
    if (!active_) {
        return 0;
    }
    SetCamera(camera_position_, camera_rotation_);
    const uint32_t now = GetTime();
    flakes_.BeginFrame();
    // Unsigned, so a wrapped clock still gives the right gap.
    if (now - last_update_ >= update_interval_) {
        last_update_ = now;
        flakes_.RunPass(0);
    }
    flakes_.RunPass(1);
    flakes_.EndFrame();
    RetireFlakes();
    return 0;
}

void CSnowEffect::RetireFlakes() {
    const CTask* tail = flakes_.GetTail();
    // Requests not met in this walk stay in retire_count_ for later frames.
    for (CTask* task = flakes_.GetHead()->GetNext(); retire_count_ > 0 && task != tail;
         task = task->GetNext()) {
        // Only flakes are ever added to the inner list.
        auto* flake = static_cast<CSnowFlakeTask*>(task);
        if (flake->GetPriority() == kFlakePriority && flake->busy == 0) {
            flake->SetKill(1);
            --retire_count_;
        }
    }
}
