#include "effects/update_mask_cross.h"

#include <cstring>

#include "core/engine_time.h"
#include "effects/locked_screens.h"
#include "graphics/alpha_map.h"
#include "graphics/byte_runs.h"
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

// Where a pixel of mask value m stands at threshold t: wholly second, wholly first, or mixed.
enum class Side { kSecond, kFirst, kEdge };

Side SideOf(uint32_t m, uint32_t threshold) {
    if (threshold >= m) {
        return Side::kSecond;
    }
    return m - threshold >= kEdgeWidth ? Side::kFirst : Side::kEdge;
}

// The mask values of each side at threshold t, lowest and highest.
struct SideRange {
    uint8_t low, high;
};

SideRange RangeOf(Side side, uint32_t threshold) {
    switch (side) {
        case Side::kSecond:
            return {0, static_cast<uint8_t>(threshold)};
        case Side::kFirst:
            return {static_cast<uint8_t>(threshold + kEdgeWidth), 255};
        case Side::kEdge:
            break;
    }
    const uint32_t high = threshold + kEdgeWidth - 1;
    return {static_cast<uint8_t>(threshold + 1), static_cast<uint8_t>(high < 255 ? high : 255)};
}

// Runs of whole pixels are copied at once; only the pixels of the soft edge are mixed.
template <class F>
void WipeRow(uint8_t* out, const uint8_t* first, const uint8_t* second, const uint8_t* mask,
             int width, uint32_t threshold, graphics::CountInRangeFn count_in_range) {
    int x = 0;
    while (x < width) {
        const Side side = SideOf(mask[x], threshold);
        const SideRange range = RangeOf(side, threshold);
        const int end = x + count_in_range(mask + x, width - x, range.low, range.high);
        const size_t at = static_cast<size_t>(x) * F::kBytes;
        const size_t bytes = static_cast<size_t>(end - x) * F::kBytes;
        if (side == Side::kSecond) {
            std::memcpy(out + at, second + at, bytes);
        } else if (side == Side::kFirst) {
            std::memcpy(out + at, first + at, bytes);
        } else {
            for (int i = x; i < end; ++i) {
                const size_t p = static_cast<size_t>(i) * F::kBytes;
                F::Store(out + p, MixPixel<F>(F::Load(first + p), F::Load(second + p),
                                              static_cast<int>(mask[i] - threshold)));
            }
        }
        x = end;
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
    if (GetClicked() || !HasScreenPlane(mask_)) {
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
            const graphics::CountInRangeFn count_in_range = graphics::SelectCountInRange();
            for (int y = 0; y < height; ++y) {
                WipeRow<F>(screens.Row(0, y), screens.Row(1, y), screens.Row(2, y),
                           mask_->GetRow(y), width, threshold, count_in_range);
            }
        });
    }
    target_->AddDirtyRect(0, 0, width, height);
}

void CUpdateMaskCross::FinishRun() {
    CopyScreen(target_, new_);
    EndRun();
}
