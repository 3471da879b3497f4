/*
 * Derives a soft mask from the rule picture and the clock each frame, and blends the two pictures
 * through it. OnDraw chooses between two ways to build the rows: 16-bit arithmetic where MMX is
 * available, otherwise a table filled from MaskValue. The MMX formula stands both in MaskValue and
 * in BuildMaskRowsInLanes, so a change to one must be made to the other.
 */
#include "effects/update_image_cross.h"

#include "graphics/blend_tables.h"
#include "graphics/rule_mask_rows.h"

namespace {

constexpr uint32_t kLevels = 512;
constexpr uint32_t kLastLevel = kLevels - 1;

}  // namespace

CUpdateImageCross::CUpdateImageCross(int width, int height)
    : CMaskWipe("CUpdateImageCross", width, height) {
    SetHandler(1, &CUpdateImageCross::OnDraw);
}

bool CUpdateImageCross::Start(uint32_t duration, const CAlphaMap* rule, CDirectDrawSurface* target,
                              CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                              CGameTask* owner, Callback callback) {
    if (!PrepareRuleRun(rule, target, old_picture, new_picture)) {
        return false;
    }
    rule_ = rule;
    clock_.Start(duration, kLevels);
    Begin(owner, callback);
    return true;
}

uint8_t CUpdateImageCross::MaskValue(uint8_t rule, uint32_t progress, bool mmx) {
    // The halves meet at the rule value: on the MMX path, rule 200 gives 100 at progress 128, 199
    // at 255, 200 at 256 and 227 at 384. At 511 it gives 254, not 255, because the shift rounds
    // down.
    if (progress <= 255) {
        return mmx ? static_cast<uint8_t>((rule * progress) >> 8)
                   : graphics::WeightT1(rule, static_cast<uint8_t>(progress));
    }
    const uint32_t q = progress - 256;
    if (mmx) {
        return static_cast<uint8_t>((255 * q + rule * (256 - q)) >> 8);
    }
    return static_cast<uint8_t>(rule + q - graphics::WeightT1(rule, static_cast<uint8_t>(q)));
}

int CUpdateImageCross::OnDraw() {
    if (GetClicked() || !HasScreenPlane(rule_)) {
        FinishRun();
        return 0;
    }
    if (clock_.Steps() == 0) {
        ShowOld();
        return 0;
    }
    const uint32_t progress = clock_.Level(kLastLevel);
    const bool mmx = IsMmxAvailable() != 0;
    // The table must be complete before the blend starts, since the row builder only reads it.
    if (!mmx) {
        // One table of the 256 possible rule values per frame, then one look-up per pixel.
        for (int r = 0; r < 256; ++r) {
            values_[r] = MaskValue(static_cast<uint8_t>(r), progress, false);
        }
    }
    BlendThroughMask([this, progress, mmx](int first, int end) {
        if (mmx) {
            BuildMaskRowsInLanes(progress, first, end);
        } else {
            BuildMaskRowsFromTable(first, end);
        }
    });
    if (progress == kLastLevel) {
        FinishRun();
    }
    return 0;
}

void CUpdateImageCross::BuildMaskRowsFromTable(int first, int end) {
    const int width = GetScreenWidth();
    for (int y = first; y < end; ++y) {
        const uint8_t* rule = rule_->GetRow(y);
        uint8_t* mask = mask_.GetRow(y);
        for (int x = 0; x < width; ++x) {
            mask[x] = values_[rule[x]];
        }
    }
}

void CUpdateImageCross::BuildMaskRowsInLanes(uint32_t progress, int first, int end) {
    // The MMX forms in 16-bit arithmetic: (rule * p) >> 8, then
    // (255 * q + rule * (256 - q)) >> 8.
    const bool rising = progress <= 255;
    const auto scale = static_cast<uint16_t>(rising ? progress : 256 - (progress - 256));
    // Both halves become (base + rule * scale) >> 8. At progress 384 the scale is 128 and the base
    // 32640, so rule 200 gives 58240 >> 8 = 227. The sum is at most 255 * 256 = 65280, which still
    // fits in 16 unsigned bits.
    const auto base = static_cast<uint16_t>(rising ? 0 : 255 * (progress - 256));
    const int width = GetScreenWidth();
    const graphics::ScaleRuleRowFn scale_row = graphics::SelectScaleRuleRow();
    for (int y = first; y < end; ++y) {
        scale_row(mask_.GetRow(y), rule_->GetRow(y), width, base, scale);
    }
}
