// A snow effect of its own flake tasks under a camera: each frame it runs its inner task
// list (the update pass only every 32 ms), and retires flakes that are not busy. The
// application owns one; nothing in the game lists it or gives it flakes.
#pragma once

#include <cstdint>

#include "core/matrix4.h"
#include "core/task_list.h"
#include "core/vector3.h"
#include "graphics/direct_draw_surface.h"

// What the retire walk reads of a flake task.
class CSnowFlakeTask : public CTask {
  public:
    int32_t busy = 0;
};

class CSnowEffect : public CTask {
  public:
    static constexpr uint32_t kFlakePriority = 0x80000000;
    static constexpr uint32_t kUpdateInterval = 32;  // milliseconds

    CSnowEffect();
    ~CSnowEffect() override;

    // The view: the identity moved by the negated position, turned by the negated rotation.
    void SetCamera(const CVector3& position, const CVector3& rotation);
    int OnUpdate();

    int AddFlake(CSnowFlakeTask& flake, uint32_t priority) { return flakes_.Add(&flake, priority); }
    void SetRetireCount(int count) { retire_count_ = count; }
    int GetRetireCount() const { return retire_count_; }
    const CMatrix4& GetView() const { return view_; }

  private:
    void RetireFlakes();

    int32_t active_ = 1;
    [[maybe_unused]] int32_t word_ = 0;
    [[maybe_unused]] float sizes_[3] = {10.0f, 10.0f, 10.0f};
    CTaskList flakes_;
    CVector3 origin_;
    CVector3 camera_position_{0.0f, 0.0f, -2.0f};
    CVector3 camera_rotation_;
    CMatrix4 view_;
    CDirectDrawSurface surface_;
    uint32_t last_update_ = 0;
    [[maybe_unused]] int32_t spare_ = 0;
    uint32_t update_interval_ = kUpdateInterval;
    int32_t retire_count_ = 0;
};
