/*
 * Computes one frame of a tween or shake at a time from the record the caller passes in. The step
 * methods share no state of their own: counter, phases and the active flag live in the STween, so
 * one manager serves any number of tweens. Step hands running frames to Interpolate and writes the
 * end pair itself, while StepShake works out its offsets without Interpolate.
 */
#include "script/move_manager.h"

#include <cmath>

#include "core/random.h"

namespace {

// T must be above 0, which Interpolate ensures. From 0 to 100 at t = 5 of T = 10, ease-in gives
// 25, ease-out 100 - 25 = 75 and linear 50.
int Ease(int t, int T, int start, int end, int easing) {
    const int d = end - start;
    const double per_square = static_cast<double>(d) / (static_cast<double>(T) * T);
    switch (easing) {
        case kEaseIn:
            return start + static_cast<int>(per_square * (static_cast<double>(t) * t));
        case kEaseOut: {
            const double left = static_cast<double>(t - T);
            return start + static_cast<int>(d - per_square * (left * left));
        }
        default:
            // The product is widened to 64 bits because distance times frame can exceed an int.
            return start + static_cast<int>(static_cast<int64_t>(d) * t / T);
    }
}

// A random jolt of up to `amplitude` pixels either way; none for an amplitude of 0 or less.
int Jolt(int amplitude) {
    if (amplitude <= 0) {
        return 0;
    }
    // For a non-negative random number the size is 1 to amplitude, never 0: amplitude 4 gives 4,
    // 3, 2 or 1.
    const int offset = amplitude - core::Random() % amplitude;
    return core::Random() % 2 == 0 ? -offset : offset;
}

}  // namespace

CMoveManager::CMoveManager() {
    SetName("CMoveManager");
    SetHandlerName("CMoveManager::【移動管理クラス】");
}

void CMoveManager::Interpolate(int t, int T, int a0, int b0, int a1, int b1, int easing_a,
                               int easing_b, int* a, int* b) {
    if (t >= T || T <= 0) {
        *a = *b = 0;
        return;
    }
    *a = Ease(t, T, a0, a1, easing_a);
    *b = Ease(t, T, b0, b1, easing_b);
}

void CMoveManager::InterpolateLinear(int t, int T, int a0, int b0, int a1, int b1, int* a, int* b) {
    Interpolate(t, T, a0, b0, a1, b1, kEaseLinear, kEaseLinear, a, b);
}

bool CMoveManager::Step(STween& tween, int* a, int* b) {
    if (!tween.active) {
        return false;
    }
    // The end pair takes a call of its own: a tween of 2 frames counted from 0 gives the start,
    // the halfway point and, on the third call, the end. A total of 0 snaps to the end at once.
    if (tween.counter >= tween.frames) {
        *a = tween.end_a;
        *b = tween.end_b;
        tween.active = 0;
    } else {
        Interpolate(tween.counter, tween.frames, tween.start_a, tween.start_b, tween.end_a,
                    tween.end_b, tween.easing_a, tween.easing_b, a, b);
    }
    ++tween.counter;
    return true;
}

bool CMoveManager::StepInto(STween& tween, int32_t* a, int32_t* b) {
    // Locals keep the animated pair untouched when the tween is not running.
    int x = 0, y = 0;
    if (!Step(tween, &x, &y)) {
        return false;
    }
    *a = x;
    *b = y;
    return true;
}

bool CMoveManager::StepLinear(STween& tween, int* a, int* b) {
    // This overwrites the easings stored in the record.
    tween.easing_a = tween.easing_b = kEaseLinear;
    return Step(tween, a, b);
}

// For a shake, start_a and start_b are amplitudes, and the end pair is the offset left when it
// stops.
bool CMoveManager::StepShake(STween& tween, int* x, int* y) {
    if (!tween.active) {
        return false;
    }
    if (tween.counter >= tween.frames) {
        *x = tween.end_a;
        *y = tween.end_b;
        tween.active = 0;
    } else if (tween.shake_mode == kShakeSine) {
        *x = static_cast<int>(std::sin(tween.phase_a) * tween.start_a);
        *y = static_cast<int>(std::sin(tween.phase_b) * tween.start_b);
        tween.phase_a += tween.phase_step_a;
        tween.phase_b += tween.phase_step_b;
    } else if (tween.counter % 2 == 0) {
        *x = *y = 0;  // every other frame the layer rests in its place
    } else {
        *x = Jolt(tween.start_a);
        *y = Jolt(tween.start_b);
    }
    ++tween.counter;
    return true;
}
