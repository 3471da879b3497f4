// A moving point with an optional friction per axis, stepped once a frame. The effect-object
// emitter moves its objects with it.
#pragma once

#include <cstdint>

struct SVelocity {
    int32_t active;
    double x, y;
    double vx, vy;
    int32_t friction_x, friction_y;
};

class CVelocity {
  public:
    static void InitVelocity(SVelocity& record, double x, double y, double vx, double vy);
    // x += vx, y += vy; then each velocity with friction loses 0.1 toward zero while its
    // integer part is not 0, and becomes 0 once it is. Velocities between -1 and 1 are kept.
    static void StepVelocity(SVelocity& record);
};
