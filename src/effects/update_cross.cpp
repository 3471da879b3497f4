/*
 * Fades a rectangle by blending the old and new pictures afresh each frame, so levels skipped by a
 * slow frame do no harm. OnDraw takes a level up to 255 from the clock, and both level 255 and a
 * click lead to FinishRun.
 */
#include "effects/update_cross.h"

#include "graphics/direct_draw_surface.h"

CUpdateCross::CUpdateCross(int width, int height) : CTransitionTask("CUpdateCross", width, height) {
    SetHandler(1, &CUpdateCross::OnDraw);
}

bool CUpdateCross::Start(uint32_t duration, CDirectDrawSurface* target,
                         CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                         const STransitionRect* rect, CGameTask* owner, Callback callback) {
    if (!HasSurfaces({target, old_picture, new_picture})) {
        return false;
    }
    EndEarlierRun();
    clock_.Start(duration, 256);
    // The rectangle is copied, so the caller's may go away after Start.
    rect_ = rect != nullptr ? *rect : STransitionRect{0, 0, GetScreenWidth(), GetScreenHeight()};
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    Begin(owner, callback);
    return true;
}

int CUpdateCross::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const uint32_t level = clock_.Level(255);
    // At level 0 a plain copy of the old picture stands in for the blend.
    if (level == 0) {
        target_->Blt(rect_.x, rect_.y, rect_.width, rect_.height, old_, rect_.x, rect_.y, 0);
        return 0;
    }
    effects::CrossFadeRect(target_, old_, new_, rect_, level);
    if (level == 255) {
        FinishRun();
    }
    return 0;
}

void CUpdateCross::FinishRun() {
    target_->Blt(rect_.x, rect_.y, rect_.width, rect_.height, new_, rect_.x, rect_.y, 0);
    EndRun();
}
