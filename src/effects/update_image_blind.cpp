/*
 * Builds a fresh mask from the rule picture each frame by comparing every rule value with a
 * falling threshold, then blends the two pictures through it. No state passes from frame to frame
 * except the clock, so skipped levels need no catching up.
 */
#include "effects/update_image_blind.h"

#include "graphics/rule_mask_rows.h"

CUpdateImageBlind::CUpdateImageBlind(int width, int height)
    : CMaskWipe("CUpdateImageBlind", width, height) {
    SetHandler(1, &CUpdateImageBlind::OnDraw);
}

bool CUpdateImageBlind::Start(uint32_t duration, const CAlphaMap* rule, CDirectDrawSurface* target,
                              CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                              CGameTask* owner, Callback callback) {
    if (!PrepareRuleRun(rule, target, old_picture, new_picture)) {
        return false;
    }
    rule_ = rule;
    clock_.Start(duration, 256);
    Begin(owner, callback);
    return true;
}

int CUpdateImageBlind::OnDraw() {
    if (GetClicked() || !HasScreenPlane(rule_)) {
        FinishRun();
        return 0;
    }
    // The old picture is shown apart because level 0 would give threshold 255, which already
    // switches pixels of rule value 255.
    if (clock_.Steps() == 0) {
        ShowOld();
        return 0;
    }
    const uint32_t level = clock_.Level(255);
    BlendThroughMask([this, level](int first, int end) { BuildMaskRows(level, first, end); });
    if (level == 255) {
        FinishRun();
    }
    return 0;
}

void CUpdateImageBlind::BuildMaskRows(uint32_t level, int first, int end) {
    // rule + level >= 255 is rule >= 255 - level.
    const auto threshold = static_cast<uint8_t>(255 - level);
    const int width = GetScreenWidth();
    const graphics::SwitchRuleRowFn switch_row = graphics::SelectSwitchRuleRow();
    for (int y = first; y < end; ++y) {
        // At level 100 the threshold is 155, so rule values 155 to 255 show the new picture; at
        // level 255 it is 0 and every pixel has switched.
        switch_row(mask_.GetRow(y), rule_->GetRow(y), width, threshold);
    }
}
