/*
 * Opens the new picture band by band in a work surface and copies that surface whole to the target
 * each frame. Start fills the work surface with the old picture, so columns not yet opened show
 * it. OnDraw turns the clock into a step number and draws the steps since the last frame.
 */
#include "effects/update_blind.h"

#include "graphics/direct_draw_surface.h"

CUpdateBlind::CUpdateBlind(int width, int height) : CTransitionTask("CUpdateBlind", width, height) {
    SetHandler(1, &CUpdateBlind::OnDraw);
}

bool CUpdateBlind::Start(uint32_t duration, int orientation, int soft, CDirectDrawSurface* target,
                         CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                         CDirectDrawSurface* work, CGameTask* owner, Callback callback) {
    if (!HasSurfaces({target, old_picture, new_picture, work})) {
        return false;
    }
    EndEarlierRun();
    // The last band starts 16 steps before the end, so the front runs 16 bands past the edge.
    steps_ = (GetScreenWidth() + 256) / kBand;
    clock_.Start(duration, static_cast<uint32_t>(steps_));
    steps_done_ = 0;
    orientation_ = orientation;
    soft_ = soft;
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    work_ = work;
    CopyScreen(work_, old_);
    Begin(owner, callback);
    return true;
}

int CUpdateBlind::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    if (clock_.Steps() == 0) {
        target_->Blt(0, 0, target_->GetWidth(), target_->GetHeight(), old_, 0, 0, 0);
        return 0;
    }
    const int reached = static_cast<int>(clock_.Level(static_cast<uint32_t>(steps_)));
    // A slow frame can pass several steps, and none may be left out: step 30 alone touches bands
    // 15 to 30, so bands further left would stay partly open.
    for (int step = steps_done_ + 1; step <= reached; ++step) {
        DrawStep(step);
    }
    CopyScreen(target_, work_);
    if (reached == steps_) {
        FinishRun();
    } else {
        steps_done_ = reached;
    }
    return 0;
}

void CUpdateBlind::DrawStep(int step) {
    for (int j = 0; j < kBand; ++j) {
        // At step 3, band 3 gets 1 column, band 2 gets 2, band 1 gets 3 and band 0 gets 4.
        const int x = kBand * (step - j);
        if (x >= 0 && x < GetScreenWidth()) {
            work_->Blt(x, 0, j + 1, GetScreenHeight(), new_, x, 0, 0);
        }
    }
}

void CUpdateBlind::FinishRun() {
    CopyScreen(target_, new_);
    EndRun();
}
