/*
 * Ends a wait on the first draw after a click or once the elapsed steps reach level 255.
 */
#include "screens/time_wait.h"

#include "core/engine_time.h"

CTimeWait::CTimeWait() {
    SetName("CTimeWait");
    SetHandlerName("CTimeWait");
    SetHandler(1, &CTimeWait::OnDraw);
}

void CTimeWait::Arm(uint32_t duration) {
    start_time_ = GetTime();
    SetClicked(0);
    duration_ = duration == 0 ? 1 : duration;
    // 5000 ms gives steps of 19 ms, over after 4845 ms; 100 ms gives steps of 1 ms counting
    // double, over after 128 ms.
    step_time_ = duration_ >> 8 == 0 ? 1 : duration_ >> 8;
    const uint32_t multiplier = 256u / duration_;
    step_multiplier_ = multiplier == 0 ? 1 : static_cast<int32_t>(multiplier);
}

int CTimeWait::OnDraw() {
    if (GetClicked() == 0) {
        const uint32_t steps = (GetTime() - start_time_) / step_time_;
        if (steps == 0 || steps * static_cast<uint32_t>(step_multiplier_) < 255u) {
            return 1;
        }
    }
    Finish();
    return 1;
}
