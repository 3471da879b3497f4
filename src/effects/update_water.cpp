#include "effects/update_water.h"

#include <cmath>
#include <new>
#include <numbers>

#include "effects/locked_screens.h"
#include "effects/screen_blends.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/pixel_pair_rows.h"

namespace {

// The pair row of one format: the vector forms serve 8888.
template <class F>
graphics::CopyPixelPairsRowFn PairRowFor() {
    if constexpr (F::kCode == kSurfaceFormat8888) {
        return graphics::SelectCopyPixelPairsRow8888();
    } else {
        return graphics::CopyPixelPairsRow<F::kBytes>;
    }
}

}  // namespace

CUpdateWater::CUpdateWater(int width, int height) : CTransitionTask("CUpdateWater", width, height) {
    SetHandler(1, &CUpdateWater::OnDraw);
}

bool CUpdateWater::Start(uint32_t duration, CDirectDrawSurface* target,
                         CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                         CDirectDrawSurface* work, CGameTask* owner, Callback callback) {
    if (duration == 0) {
        return Refuse("a duration of 0 leaves no step to count");
    }
    if (!HasSurfaces({target, old_picture, new_picture, work})) {
        return false;
    }
    if (!tables_built_) {
        BuildTables();
        if (!tables_built_) {
            return Refuse("no memory for the ripple tables");
        }
    }
    EndEarlierRun();
    clock_.Start(duration, 256);
    SetClicked(0);
    ripple_frames_ = 0;
    target_ = target;
    old_ = old_picture;
    new_ = new_picture;
    work_ = work;
    Begin(owner, callback);
    return true;
}

void CUpdateWater::BuildTables() {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    const size_t blocks = static_cast<size_t>(width / 2) * (height / 2);
    sine_.reset(new (std::nothrow) int32_t[kSineSize]);
    displacement_.reset(new (std::nothrow) int32_t[kStrengths * kStrengths]);
    wave_keys_.reset(new (std::nothrow) uint8_t[blocks]);
    columns_.reset(new (std::nothrow) int32_t[static_cast<size_t>(width / 2)]);
    if (!sine_ || !displacement_ || !wave_keys_ || !columns_) {
        return;
    }
    for (int j = 0; j < kSineSize; ++j) {
        sine_[j] = static_cast<int32_t>((std::sin(j * 2 * std::numbers::pi / kSineSize) + 1) * 127);
    }
    for (int v = 0; v < kStrengths; ++v) {
        for (int s = 0; s < kStrengths; ++s) {
            displacement_[v * kStrengths + s] = s * (v - 128) / 255;
        }
    }
    const int cx = width / 2;
    const int cy = height / 2;
    // A block's wave index is half its first pixel's distance from the centre, times 32, plus
    // the phase; over the wave's 1024 steps only that half distance's remainder by 32 counts.
    static_assert(kSineSize / graphics::kWaveKeys == 32);
    for (int y = 0; y + 1 < height; y += 2) {
        for (int x = 0; x + 1 < width; x += 2) {
            const double dy = y - cy;
            const double dx = cx - x;
            const auto half_distance = static_cast<int32_t>(std::sqrt(dy * dy + dx * dx) * 0.5);
            wave_keys_[static_cast<size_t>(y / 2) * (width / 2) + x / 2] =
                static_cast<uint8_t>(half_distance % graphics::kWaveKeys);
        }
    }
    tables_built_ = true;
}

int CUpdateWater::Shift(int x, int y, int phase, int strength) const {
    const int across = GetScreenWidth() / 2;
    if (x < 0 || y < 0 || x / 2 >= across || y / 2 >= GetScreenHeight() / 2) {
        return 0;
    }
    return ShiftAtKey(wave_keys_[static_cast<size_t>(y / 2) * across + x / 2], phase, strength);
}

int CUpdateWater::ShiftAtKey(int key, int phase, int strength) const {
    const int32_t v = sine_[(key * (kSineSize / graphics::kWaveKeys) + phase) & (kSineSize - 1)];
    return displacement_[v * kStrengths + strength];
}

int CUpdateWater::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const uint32_t elapsed = clock_.Elapsed();
    if (clock_.Steps() == 0) {
        return 0;
    }
    const uint32_t level = clock_.Level(255);
    target_->AddDirtyRect(0, 0, GetScreenWidth(), GetScreenHeight());
    MixAndRipple(level, Phase(elapsed), Strength(level));
    if (level == 255) {
        FinishRun();
    }
    return 0;
}

void CUpdateWater::MixAndRipple(uint32_t level, int phase, int strength) {
    // This frame's shift at each point of the wave a block can sit at, so that a block takes
    // one look-up; every shift lies within -128..127.
    int8_t shift_of_key[graphics::kWaveKeys];
    for (int key = 0; key < graphics::kWaveKeys; ++key) {
        shift_of_key[key] = static_cast<int8_t>(ShiftAtKey(key, phase, strength));
    }
    if (RippleMixedPairs(level, shift_of_key)) {
        return;
    }
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    // The whole mix first, then the whole ripple: mixing and rippling in bands of rows gave the
    // same bytes but measured slower, the four streams of pictures crossing in each band.
    effects::CrossFadeRect(work_, old_, new_, STransitionRect{0, 0, width, height}, level);
    CLockedScreens<2> screens({target_, work_}, width, height);
    if (!screens.IsReady()) {
        return;
    }
    ++ripple_frames_;
    graphics::WithSurfaceFormat(screens.GetFormat(), [&](auto format) {
        const graphics::CopyPixelPairsRowFn pair_row = PairRowFor<decltype(format)>();
        RippleRows(shift_of_key, [&](int y, const int32_t* columns, int pairs) {
            pair_row(screens.Row(0, y), screens.Row(1, y), columns, pairs);
        });
    });
}

bool CUpdateWater::RippleMixedPairs(uint32_t level, const int8_t* shift_of_key) {
    // Every byte of the mix takes the MMX blend at one level only on the MMX path, in 8888
    // rows of even width (an odd row's last pixel takes the table blend) and below level 255
    // (which copies the new picture instead).
    if (level == 0 || level >= 255 || !IsMmxAvailable() || GetScreenWidth() % 2 != 0) {
        return false;
    }
    // The work surface is locked as the mix would lock it, and must fit as the mix needs it.
    CLockedScreens<4> screens({target_, work_, old_, new_}, GetScreenWidth(), GetScreenHeight());
    if (!screens.IsReady() || screens.GetFormat() != kSurfaceFormat8888) {
        return false;
    }
    ++ripple_frames_;
    const graphics::MixPixelPairsRowFn mixed_pairs = graphics::SelectMixPixelPairsRow8888();
    const int g = static_cast<int>(level);
    RippleRows(shift_of_key, [&](int y, const int32_t* columns, int pairs) {
        mixed_pairs(screens.Row(0, y), screens.Row(2, y), screens.Row(3, y), columns, pairs, g);
    });
    return true;
}

template <class PairRow>
void CUpdateWater::RippleRows(const int8_t* shift_of_key, const PairRow& pair_row) {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    const graphics::ShiftedColumnsFn shifted_columns = graphics::SelectShiftedColumns();
    // Whole 2 x 2 blocks only: an odd last row or column is left as it is.
    const int pairs = width / 2;
    for (int y = 0; y + 1 < height; y += 2) {
        // The column each block of this row of blocks reads, then both of its rows.
        shifted_columns(columns_.get(), &wave_keys_[static_cast<size_t>(y / 2) * pairs], pairs,
                        shift_of_key, width - 2);
        pair_row(y, columns_.get(), pairs);
        pair_row(y + 1, columns_.get(), pairs);
    }
}

void CUpdateWater::FinishRun() {
    CopyScreen(target_, new_);
    EndRun();
}
