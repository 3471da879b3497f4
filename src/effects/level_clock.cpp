#include "effects/level_clock.h"

#include "core/engine_time.h"

void CLevelClock::Start(uint32_t duration, uint32_t levels) {
    duration_ = duration == 0 ? 1 : duration;
    step_time_ = duration_ / levels;
    step_time_ = step_time_ == 0 ? 1 : step_time_;
    multiplier_ = levels / duration_;
    multiplier_ = multiplier_ == 0 ? 1 : multiplier_;
    Restart();
}

void CLevelClock::Restart() {
    start_ = GetTime();
}

uint32_t CLevelClock::Elapsed() const {
    return GetTime() - start_;
}

uint32_t CLevelClock::Steps() const {
    return Elapsed() / step_time_;
}

uint32_t CLevelClock::Level(uint32_t last) const {
    // Wide, so that a frame long after the start cannot wrap the product back to a low level.
    const uint64_t level = static_cast<uint64_t>(Steps()) * multiplier_;
    return level > last ? last : static_cast<uint32_t>(level);
}
