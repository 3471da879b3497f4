/*
 * Moves a gradient picture over the screen and uses it as the blend mask, with solid 0 or 255
 * filling what it does not cover. Start fixes the side and the step count, OnDraw turns the clock
 * into a step, GradientPosition turns that into an offset, and BuildMaskRows lays out the mask
 * rows for it.
 */
#include "effects/update_image_cross_direction.h"

#include <algorithm>
#include <cstring>

#include "graphics/direct_draw_surface.h"

CUpdateImageCross_Direction::CUpdateImageCross_Direction(int width, int height)
    : CMaskWipe("CUpdateImageCross_Direction", width, height) {
    SetHandler(1, &CUpdateImageCross_Direction::OnDraw);
}

bool CUpdateImageCross_Direction::Start(uint32_t duration, const CAlphaMap* gradient,
                                        CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
                                        CDirectDrawSurface* new_picture, int side, CGameTask* owner,
                                        Callback callback) {
    // Tested up front because GradientPosition treats any value other than the first three sides
    // as the bottom.
    if (side < kLeft || side > kBottom) {
        return Refuse("the side is none of left, top, right and bottom");
    }
    if (!HasSurfaces({target, old_picture, new_picture}) || !HasScreenPlane(gradient)) {
        return false;
    }
    EndEarlierRun();
    if (!Prepare(target, old_picture, new_picture)) {
        return false;
    }
    gradient_ = gradient;
    side_ = side;
    const int length = side == kLeft || side == kRight ? GetScreenWidth() : GetScreenHeight();
    // A width of 640 gives 240 steps. The gradient enters during the first 80 and leaves during
    // the next 80; through the last 80 the mask is solid 255.
    steps_ = length * 3 / kPixelsPerStep;
    clock_.Start(duration, static_cast<uint32_t>(steps_));
    Begin(owner, callback);
    return true;
}

int CUpdateImageCross_Direction::GradientPosition(int n) const {
    const int offset = kPixelsPerStep * n;
    switch (side_) {
        case kLeft:
            // With a width of 640, the gradient lies at -640 for step 0, just off the left edge,
            // covers the screen at 0 for step 80 and is past the right edge at 640 for step 160.
            return offset - GetScreenWidth();
        case kTop:
            return offset - GetScreenHeight();
        case kRight:
            return GetScreenWidth() - offset;
        default:
            return GetScreenHeight() - offset;
    }
}

int CUpdateImageCross_Direction::OnDraw() {
    if (GetClicked() || !HasScreenPlane(gradient_)) {
        FinishRun();
        return 0;
    }
    // Without a pixel format the frame is skipped and the run stays listed. A click still ends it,
    // since that is tested first.
    if (old_->GetPixelFormat() == kSurfaceFormatNone ||
        new_->GetPixelFormat() == kSurfaceFormatNone) {
        return 0;
    }
    if (clock_.Steps() == 0) {
        ShowOld();
        return 0;
    }
    const int n = static_cast<int>(clock_.Level(static_cast<uint32_t>(steps_)));
    const int position = GradientPosition(n);
    BlendThroughMask([this, position](int first, int end) { BuildMaskRows(position, first, end); });
    if (n == steps_) {
        FinishRun();
    }
    return 0;
}

void CUpdateImageCross_Direction::BuildMaskRows(int position, int first_row, int end_row) {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    // Behind the gradient (the side it came from) the new picture, ahead of it the old one.
    const bool from_start = side_ == kLeft || side_ == kTop;
    const uint8_t before = from_start ? 255 : 0;
    const uint8_t after = from_start ? 0 : 255;
    if (side_ == kLeft || side_ == kRight) {
        const int first = std::clamp(position, 0, width);
        const int last = std::clamp(position + width, 0, width);
        for (int y = first_row; y < end_row; ++y) {
            uint8_t* row = mask_.GetRow(y);
            std::memset(row, before, first);
            // At position -240 and width 640, columns 0 to 399 come from gradient columns 240 to
            // 639 and the rest is filled. Once the gradient is off the screen, first equals last
            // and nothing is copied.
            if (last > first) {
                std::memcpy(row + first, gradient_->GetRow(y) + (first - position), last - first);
            }
            std::memset(row + last, after, width - last);
        }
        return;
    }
    for (int y = first_row; y < end_row; ++y) {
        uint8_t* row = mask_.GetRow(y);
        // At position 100, screen row 140 takes gradient row 40, while row 40 gives -60 and is
        // filled with the value for the area before the gradient.
        const int source = y - position;
        if (source < 0) {
            std::memset(row, before, width);
        } else if (source >= height) {
            std::memset(row, after, width);
        } else {
            std::memcpy(row, gradient_->GetRow(source), width);
        }
    }
}
