/*
 * Holds the settings and the placement rules that the weather effects share. SetSpawnGeometry
 * turns the wind direction into a line origin and two unit vectors, which SpawnPosition then
 * combines with random distances. It must therefore run before particles are spawned and again
 * whenever the direction changes.
 */
#include "effects/weather_effect.h"

#include "core/random.h"

int CWeatherEffect::SetCount(int count) {
    // ResetSlots indexes the slots up to count_, so the limit of 1999 keeps it inside the array.
    count_ = count < 0 ? 0 : count > kMaxCount ? kMaxCount : count;
    return 1;
}

int CWeatherEffect::SetSpread(int degrees) {
    spread_ = degrees < 1 ? 1 : degrees > 360 ? 360 : degrees;
    return 1;
}

// The origin lies 600 upwind and 600 back across the wind, so the 1400 positions run from -600 to
// 799 across it, measured from (400, 300).
void CWeatherEffect::SetSpawnGeometry(int direction) {
    direction_ = direction;
    math_.PolarOffset(direction, -600.0, &origin_x_, &origin_y_);
    math_.PolarOffset((direction + 90) % 360, 1.0, &across_x_, &across_y_);
    origin_x_ -= 600.0 * across_x_;
    origin_y_ -= 600.0 * across_y_;
    math_.PolarOffset(direction, 1.0, &along_x_, &along_y_);
}

void CWeatherEffect::SpawnPosition(bool pre_filled, double* x, double* y) const {
    const int s = core::Random() % 1400;
    *x = s * across_x_ + origin_x_ + 400.0;
    *y = s * across_y_ + origin_y_ + 300.0;
    if (pre_filled) {
        const int t = core::Random() % 1000;
        *x += t * along_x_;
        *y += t * along_y_;
    }
}

int CWeatherEffect::RandomHeading() const {
    // The spread opens to one side only: direction 350 with spread 30 gives 350 to 379, not
    // wrapped at 360. SetSpread's minimum of 1 keeps the modulo from dividing by zero.
    return core::Random() % spread_ + direction_;
}

double CWeatherEffect::RandomSize() {
    const int r = core::Random() % 100;
    if (r < 5) {
        return core::Random() % 10 + 90;
    }
    return r < 40 ? core::Random() % 40 + 30 : core::Random() % 30;
}

bool CWeatherEffect::IsOutside(double x, double y) {
    return x < -800.0 || y < -800.0 || x > 1600.0 || y > 1400.0;
}

bool CWeatherEffect::HasLanded(double y, double size) {
    int m = static_cast<int>(y - kLandingLine);
    if (m <= 0) {
        return false;
    }
    // Larger particles land lower: size 0 lands from y = 306, size 90 from y = 846 (546 * 50 / 300
    // = 91).
    m = m * 50 / (600 - kLandingLine);
    return m > size;
}

void CWeatherEffect::StartTask(CDirectDrawSurface* target, uint32_t priority) {
    CGameTask::Start(priority);
    target_ = target;
    visible_ = 0;
}
