/*
 * Simulates falling streaks in a fixed array of drops and draws them from pass 1. Spawn fixes a
 * drop's size and derives its speed and strength from it. OnDraw moves the drops, collects one
 * line for each moved drop in lines_, and hands the whole batch to the target in a single call.
 */
#include "effects/easy_rain.h"

#include "core/random.h"
#include "graphics/direct_draw_surface.h"

CEasyRain::CEasyRain() {
    SetName("CEasyRain");
    SetHandlerName("CEasyRain::【簡易雨クラス】");
    SetHandler(1, &CEasyRain::OnDraw);
    count_ = kMaxCount;
    spread_ = 5;
    SetSpawnGeometry(0);
}

int CEasyRain::SetDirection(int degrees) {
    SetSpawnGeometry(degrees);
    for (int i = 0; i < count_; ++i) {
        drops_[i].heading = RandomHeading();
    }
    return 1;
}

int CEasyRain::SetParams(int count, int direction, int speed, int spread, int strength) {
    SetSpread(spread);
    SetCount(count);
    // Comes after the count because SetDirection gives new headings to the first count_ drops.
    SetDirection(direction);
    speed_ = speed;
    strength_ = ClampPercent(strength);
    return 1;
}

int CEasyRain::Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible) {
    StartTask(target, priority);
    ResetSlots(drops_, fill_now,
               [this](SRainDrop& particle, bool pre_filled) { Spawn(particle, pre_filled); });
    visible_ = visible;
    return 1;
}

void CEasyRain::Spawn(SRainDrop& drop, bool pre_filled) {
    // A drop in use is left as it is; only an emptied slot is filled.
    if (drop.alive) {
        return;
    }
    drop.alive = 1;
    SpawnPosition(pre_filled, &drop.x, &drop.y);
    if (pre_filled) {
        drop.delay = 0;
    }
    drop.size = core::Random() % 90 + 10;
    // Integer division comes first: size 45 gives 22 * 3 = 66.
    drop.speed = drop.size / 2 * 3;
    drop.heading = RandomHeading();
    // Fixed at birth, so a changed strength_ reaches only drops born later; strength 30 and size
    // 45 give 13.
    drop.strength = strength_ * drop.size / 100;
}

int CEasyRain::OnDraw() {
    if (!visible_ || target_ == nullptr) {
        return 1;
    }
    target_->AddDirtyRect(0, 0, target_->GetWidth(), target_->GetHeight());
    // The drops move first and their streaks are drawn together, in the same order.
    int lines = 0;
    for (int i = 0; i < count_; ++i) {
        SRainDrop& drop = drops_[i];
        if (!IsReadyToMove(drop, [this](SRainDrop& d, bool pre_filled) { Spawn(d, pre_filled); })) {
            continue;
        }
        double hx, hy;
        math_.PolarOffset(drop.heading, 1.0, &hx, &hy);
        const double v = speed_ + drop.speed;
        drop.x += v * hx;
        drop.y += v * hy;
        // The drop ends here, but its last streak is still added below.
        if (IsOutside(drop.x, drop.y)) {
            drop.alive = 0;
        }
        // At effect strength 100, size 20 gives 24, size 70 gives 49 and size 99 gives 40; results
        // under 15 are raised to 15.
        const int level = (140 - drop.size) * drop.strength / 100;
        lines_[lines++] = {static_cast<int>(drop.x), static_cast<int>(drop.y),
                           static_cast<int>(drop.x + 2 * drop.size * hx),
                           static_cast<int>(drop.y + 2 * drop.size * hy), level < 15 ? 15 : level};
    }
    target_->DrawLines(lines_, lines);
    return 1;
}
