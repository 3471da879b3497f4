/*
 * Runs a two-phase transition, old picture to noise and then noise to new picture, on one clock
 * counted twice. Start checks its input, gives the clock half the duration and hands the run to
 * the base class, which calls OnDraw through handler 1. OnDraw refills the work surface with noise
 * and blends it with the picture of the current phase. Level 255 ends a phase: the first restarts
 * the clock, the second finishes the run.
 */
#include "effects/update_noise.h"

#include "graphics/direct_draw_surface.h"

CUpdateNoise::CUpdateNoise(int width, int height) : CTransitionTask("CUpdateNoise", width, height) {
    SetHandler(1, &CUpdateNoise::OnDraw);
}

bool CUpdateNoise::Start(uint32_t duration, CDirectDrawSurface* target,
                         CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                         CDirectDrawSurface* work, const STransitionRect* rect, CGameTask* owner,
                         Callback callback) {
    if (!HasSurfaces({target, old_picture, new_picture, work})) {
        return false;
    }
    // Odd durations lose a millisecond: 1001 gives two halves of 500, and 1 gives 0, which is
    // refused.
    const uint32_t half = (duration == 0 ? 1 : duration) >> 1;
    if (half == 0) {
        return Refuse("a duration below 2 ms leaves no half to count");
    }
    // Reached only after every check, so a refused Start leaves the fields of a current run as
    // they were.
    EndEarlierRun();
    clock_.Start(half, 256);
    phase_ = 0;
    rect_ = rect != nullptr ? *rect : STransitionRect{0, 0, GetScreenWidth(), GetScreenHeight()};
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    work_ = work;
    Begin(owner, callback);
    return true;
}

int CUpdateNoise::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const uint32_t level = clock_.Level(255);
    // This copy covers the whole target, whereas every later frame touches only rect_.
    if (level == 0 && phase_ == 0) {
        target_->Blt(0, 0, target_->GetWidth(), target_->GetHeight(), old_, 0, 0, 0);
        return 0;
    }
    effects::FillNoise(work_, rect_);
    if (phase_ == 0) {
        effects::CrossFadeRect(target_, old_, work_, rect_, level);
    } else if (level == 0) {
        // A step longer than a frame: the second half holds the noise until it moves on.
        target_->Blt(rect_.x, rect_.y, rect_.width, rect_.height, work_, rect_.x, rect_.y, 0);
    } else {
        effects::CrossFadeRect(target_, work_, new_, rect_, level);
    }
    // The blend at 255 has already been drawn, so the phase changes only for the next frame.
    if (level == 255) {
        if (phase_ == 0) {
            phase_ = 1;
            clock_.Restart();
        } else {
            FinishRun();
        }
    }
    return 0;
}
