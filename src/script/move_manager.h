// The interpolations of the layer tweens. The move manager is a task the game main object
// keeps as a member; it is never started and only computes.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "script/object_records.h"

class CMoveManager : public CGameTask {
  public:
    CMoveManager();

    // The pair at frame t of T from (a0, b0) to (a1, b1), each component on its own easing.
    // At t >= T (and for T <= 0) the answer is (0, 0): the caller then snaps to the end.
    static void Interpolate(int t, int T, int a0, int b0, int a1, int b1, int easing_a,
                            int easing_b, int* a, int* b);
    static void InterpolateLinear(int t, int T, int a0, int b0, int a1, int b1, int* a, int* b);

    // One frame of a running tween: the pair at its counter, the end pair once the counter
    // has reached the total (the tween then stops), and the counter goes up by one. Answers
    // whether the tween was running.
    static bool Step(STween& tween, int* a, int* b);
    // Step, written into the pair the tween animates.
    static bool StepInto(STween& tween, int32_t* a, int32_t* b);
    static bool StepLinear(STween& tween, int* a, int* b);
    // One frame of a shake: the offsets of the pair it jolts or sways.
    static bool StepShake(STween& tween, int* x, int* y);

  private:
    [[maybe_unused]] int32_t frame_rate_ = 30;
};
