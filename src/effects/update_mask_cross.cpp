#include "effects/update_mask_cross.h"

#include "core/engine_time.h"
#include "effects/locked_screens.h"
#include "graphics/alpha_map.h"
#include "graphics/direct_draw_surface.h"

namespace {

// Mask values this far above the threshold or more still show the first picture.
constexpr uint32_t kEdgeWidth = 8;

// One channel field of a pixel, widened to 8 bits by shifting, mixed, and narrowed again.
template <int Shift, int Bits>
uint32_t MixField(uint32_t first, uint32_t second, int g) {
    constexpr uint32_t kMask = (1u << Bits) - 1;
    constexpr int kWiden = 8 - Bits;
    const auto a = static_cast<uint8_t>(((first >> Shift) & kMask) << kWiden);
    const auto b = static_cast<uint8_t>(((second >> Shift) & kMask) << kWiden);
    return static_cast<uint32_t>(CUpdateMaskCross::MixChannel(a, b, g) >> kWiden) << Shift;
}

// The edge mix of two pixels; 32-bit pixels come out with a zero top byte.
template <class F>
typename F::Pixel MixPixel(uint32_t first, uint32_t second, int g) {
    if constexpr (F::kCode == kSurfaceFormat555) {
        return static_cast<typename F::Pixel>(MixField<10, 5>(first, second, g) |
                                              MixField<5, 5>(first, second, g) |
                                              MixField<0, 5>(first, second, g));
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        return static_cast<typename F::Pixel>(MixField<11, 5>(first, second, g) |
                                              MixField<5, 6>(first, second, g) |
                                              MixField<0, 5>(first, second, g));
    } else {
        return MixField<16, 8>(first, second, g) | MixField<8, 8>(first, second, g) |
               MixField<0, 8>(first, second, g);
    }
}

template <class F>
void WipeRow(uint8_t* out, const uint8_t* first, const uint8_t* second, const uint8_t* mask,
             int width, uint32_t threshold) {
    for (int x = 0; x < width; ++x) {
        const uint32_t m = mask[x];
        const size_t at = static_cast<size_t>(x) * F::kBytes;
        if (threshold >= m) {
            F::Store(out + at, F::Load(second + at));
        } else if (m - threshold >= kEdgeWidth) {
            F::Store(out + at, F::Load(first + at));
        } else {
            F::Store(out + at, MixPixel<F>(F::Load(first + at), F::Load(second + at),
                                           static_cast<int>(m - threshold)));
        }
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
    duration_ = duration == 0 ? 1 : duration;
    start_ = GetTime();
    reverse_ = reverse;
    Begin(owner, callback);
    return true;
}

int CUpdateMaskCross::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const uint32_t elapsed = GetTime() - start_;
    // Past the duration the level stays at 255, so the reversed threshold cannot wrap.
    const uint64_t level = static_cast<uint64_t>(elapsed) * 255 / duration_;
    const uint32_t clamped = level > 255 ? 255 : static_cast<uint32_t>(level);
    Draw(reverse_ ? 255 - clamped : clamped);
    if (elapsed >= duration_) {
        FinishRun();
    }
    return 0;
}

void CUpdateMaskCross::Draw(uint32_t threshold) {
    CDirectDrawSurface* first = reverse_ ? new_ : old_;
    CDirectDrawSurface* second = reverse_ ? old_ : new_;
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    {
        CLockedScreens<3> screens({target_, first, second}, width, height);
        if (!screens.IsReady()) {
            return;
        }
        graphics::WithSurfaceFormat(screens.GetFormat(), [&](auto format) {
            using F = decltype(format);
            for (int y = 0; y < height; ++y) {
                WipeRow<F>(screens.Row(0, y), screens.Row(1, y), screens.Row(2, y),
                           mask_->GetRow(y), width, threshold);
            }
        });
    }
    target_->AddDirtyRect(0, 0, width, height);
}

void CUpdateMaskCross::FinishRun() {
    CopyScreen(target_, new_);
    EndRun();
}
