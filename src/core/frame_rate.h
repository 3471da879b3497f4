// Frame pacing: the frame clock keeps a schedule of frame starts and sleeps out the rest of
// each frame, carrying fractions of a millisecond from frame to frame.
#pragma once

#include <cstdint>

struct CFrameClock {
    uint32_t fps = 60;
    uint32_t period = 65536000 / 60;  // 16.16 fixed-point milliseconds
    uint32_t frame_start = 0;         // GetTime scale
    uint32_t fraction = 0;            // 16.16; the low 16 bits carry the left-over part
};

class CFrameRate {
  public:
    // A frame this late or later restarts the schedule instead of catching up.
    static constexpr uint32_t kRestartLatenessMs = 250;

    CFrameRate();

    // Restarts the schedule now; 0 switches pacing off (period and fraction kept).
    void SetRate(uint32_t fps);
    // Sleeps until the scheduled end of the frame and moves the schedule on by one frame.
    void WaitFrame();
    const CFrameClock& GetClock() const { return clock_; }

  private:
    CFrameClock clock_;
};
