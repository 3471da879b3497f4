/*
 * Paces frames against a schedule in GetTime milliseconds, which WaitFrame advances and SetRate
 * restarts.
 */
#include "core/frame_rate.h"

#include "core/engine_time.h"
#include "platform/clock.h"

CFrameRate::CFrameRate() {
    clock_.frame_start = GetTime();
}

void CFrameRate::SetRate(uint32_t fps) {
    clock_.frame_start = GetTime();
    clock_.fps = fps;
    if (fps != 0) {
        clock_.fraction = 0;
        clock_.period = 65536000 / fps;
    }
}

void CFrameRate::WaitFrame() {
    const uint32_t now = GetTime();
    if (clock_.fps == 0) {
        return;
    }
    // Only the left-over fraction is carried on: at 60 fps the period is 1092266, so successive
    // frames last 16, 17 and 16 ms.
    clock_.fraction = (clock_.fraction & 0xFFFF) + clock_.period;
    const uint32_t frame_length = clock_.fraction >> 16;
    const uint32_t elapsed = now - clock_.frame_start;
    if (elapsed < frame_length) {
        platform::ProcessClock().SleepMs(frame_length - elapsed);
        clock_.frame_start += frame_length;
        return;
    }
    // A reading before the frame start wraps to a huge lateness and restarts too.
    const uint32_t lateness = elapsed - frame_length;
    // now - lateness is the scheduled end of this frame, so a slightly late frame shortens the
    // next wait.
    clock_.frame_start = lateness < kRestartLatenessMs ? now - lateness : now;
}
