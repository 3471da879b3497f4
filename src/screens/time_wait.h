// A wait of a given number of milliseconds that a click cuts short; the title holds its logo
// pictures with it. It ends on the level formula of the transitions: the wait is over when
// 255 steps of 1/256 of the duration have passed.
#pragma once

#include <cstdint>

#include "core/game_task.h"

class CTimeWait : public CGameTask {
  public:
    CTimeWait();

    template <class T>
    void Start(uint32_t duration, T* owner, int (T::*callback)()) {
        Arm(duration);
        SetOwner(owner);
        SetCallback(callback);
        CGameTask::Start(kDefaultPriority);
    }
    int OnDraw();

  private:
    void Arm(uint32_t duration);

    uint32_t start_time_ = 0;
    uint32_t duration_ = 1;
    uint32_t step_time_ = 1;
    int32_t step_multiplier_ = 1;
};
