/*
 * Moves a point by its velocity, then wears that velocity down on the axes whose friction flag is
 * 1.
 */
#include "script/velocity.h"

namespace {

// The casts cut toward zero: 1.05 drops to 0.95 and becomes 0, while -0.5 counts as 0 from the
// start and stays.
void ApplyFriction(double& v) {
    if (static_cast<int>(v) > 0) {
        v -= 0.1;
        if (static_cast<int>(v) <= 0) {
            v = 0.0;
        }
    } else if (static_cast<int>(v) < 0) {
        v += 0.1;
        if (static_cast<int>(v) >= 0) {
            v = 0.0;
        }
    }
}

}  // namespace

// Leaves the friction flags alone, so the caller sets them itself.
void CVelocity::InitVelocity(SVelocity& record, double x, double y, double vx, double vy) {
    record.active = 1;
    record.x = x;
    record.y = y;
    record.vx = vx;
    record.vy = vy;
}

void CVelocity::StepVelocity(SVelocity& record) {
    record.x += record.vx;
    record.y += record.vy;
    if (record.friction_x == 1) {
        ApplyFriction(record.vx);
    }
    if (record.friction_y == 1) {
        ApplyFriction(record.vy);
    }
}
