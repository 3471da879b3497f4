/*
 * Wipes between two pictures by handing each row of the mask and one threshold to a row function
 * that writes straight into the locked target. OnDraw derives the threshold from the elapsed time,
 * and Draw picks the row function for the surfaces' format. FinishRun then copies the new picture,
 * so the end result does not depend on the last threshold.
 */
#include "effects/update_mask_cross.h"

#include "core/engine_time.h"
#include "effects/locked_screens.h"
#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/threshold_wipe_rows.h"

namespace {

// The row of one format: the vector forms serve 8888.
template <class F>
graphics::ThresholdWipeRowFn RowFor() {
    // Decided at compile time for each format; both branches yield the same function pointer type.
    if constexpr (F::kCode == kSurfaceFormat8888) {
        return graphics::SelectThresholdWipeRow8888();
    } else {
        return graphics::ThresholdWipeRowScalar<F>;
    }
}

}  // namespace

CUpdateMaskCross::CUpdateMaskCross(int width, int height)
    : CTransitionTask("CUpdateMaskCross", width, height) {
    SetHandler(1, &CUpdateMaskCross::OnDraw);
}

bool CUpdateMaskCross::Start(uint32_t duration, const CAlphaMap* mask, CDirectDrawSurface* target,
                             CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                             int reverse, CGameTask* owner, Callback callback) {
    if (!HasSurfaces({target, old_picture, new_picture}) || !HasScreenPlane(mask)) {
        return false;
    }
    EndEarlierRun();
    mask_ = mask;
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    // A duration of 0 becomes 1, since OnDraw divides by it.
    duration_ = duration == 0 ? 1 : duration;
    start_ = GetTime();
    reverse_ = reverse;
    Begin(owner, callback);
    return true;
}

int CUpdateMaskCross::OnDraw() {
    if (GetClicked() || !HasScreenPlane(mask_)) {
        FinishRun();
        return 0;
    }
    const uint32_t elapsed = GetTime() - start_;
    // Past the duration the level stays at 255, so the reversed threshold cannot wrap.
    const uint64_t level = static_cast<uint64_t>(elapsed) * 255 / duration_;
    const uint32_t clamped = level > 255 ? 255 : static_cast<uint32_t>(level);
    // Halfway through, the level is 127, so a forward run passes 127 and a reversed one 128.
    Draw(reverse_ ? 255 - clamped : clamped);
    if (elapsed >= duration_) {
        FinishRun();
    }
    return 0;
}

void CUpdateMaskCross::Draw(uint32_t threshold) {
    // The swap belongs with the falling threshold: a forward run ends at 255 with the new picture
    // second, while a reversed run begins at 255 with the old one second. Changing only one of
    // them would run the wipe from new to old.
    CDirectDrawSurface* first = reverse_ ? new_ : old_;
    CDirectDrawSurface* second = reverse_ ? old_ : new_;
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    {
        CLockedScreens<3> screens({target_, first, second}, width, height);
        // If the surfaces cannot be used, the frame is skipped and nothing is marked dirty; OnDraw
        // still ends the run on time.
        if (!screens.IsReady()) {
            return;
        }
        graphics::WithSurfaceFormat(screens.GetFormat(), [&](auto format) {
            using F = decltype(format);
            const graphics::ThresholdWipeRowFn row = RowFor<F>();
            for (int y = 0; y < height; ++y) {
                row(screens.Row(0, y), screens.Row(1, y), screens.Row(2, y), mask_->GetRow(y),
                    width, threshold);
            }
        });
    }
    // The inner block ends the life of the locked screens before the target is marked as changed.
    target_->AddDirtyRect(0, 0, width, height);
}

void CUpdateMaskCross::FinishRun() {
    CopyScreen(target_, new_);
    EndRun();
}
