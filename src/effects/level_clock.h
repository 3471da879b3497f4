// The clock of a transition: the time since its start counted in whole steps, and the level
// those steps have reached. A duration of d ms spread over `levels` levels takes steps of
// d / levels ms (at least 1) and climbs m := levels / d levels a step (at least 1), so the
// last level comes after about (levels - 1) * step / m ms, which for most durations is
// before d: a 500 ms fade over 256 levels ends after 255 ms. Levels follow the clock, so a
// slow frame skips levels.
#pragma once

#include <cstdint>

class CLevelClock {
  public:
    // Starts counting now; a duration of 0 is taken as 1 ms.
    void Start(uint32_t duration, uint32_t levels);
    // Counts again from now with the same step.
    void Restart();

    // Whole steps since the start (unsigned milliseconds, so the clock may wrap).
    uint32_t Steps() const;
    // Steps x multiplier, no higher than `last`; 0 before the first whole step.
    uint32_t Level(uint32_t last) const;
    // Milliseconds since the start.
    uint32_t Elapsed() const;

    uint32_t GetDuration() const { return duration_; }
    uint32_t GetStepTime() const { return step_time_; }
    uint32_t GetMultiplier() const { return multiplier_; }

  private:
    uint32_t start_ = 0;
    uint32_t duration_ = 1;
    uint32_t step_time_ = 1;
    uint32_t multiplier_ = 1;
};
