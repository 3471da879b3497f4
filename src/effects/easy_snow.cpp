/*
 * Moves a fixed array of flakes and adds each one's picture, stretched to its size, onto the
 * target from pass 1. OnDraw takes the slots in index order, so there is no sorting by depth. A
 * flake is drawn first and then moved, grown and tested for its end, which clears its alive flag
 * and leaves the slot in the array.
 */
#include "effects/easy_snow.h"

#include "core/random.h"

CEasySnow::CEasySnow() {
    SetName("CEasySnow");
    SetHandlerName("CEasySnow::【簡易雪クラス】");
    SetHandler(1, &CEasySnow::OnDraw);
    count_ = 1000;
    spread_ = 5;
    draw_scale_ = 20;
    SetSpawnGeometry(0);
}

int CEasySnow::SetDirection(int degrees) {
    SetSpawnGeometry(degrees);
    // Flakes already falling are turned as well, not just those born later.
    for (int i = 0; i < count_; ++i) {
        flakes_[i].heading = RandomHeading();
    }
    return 1;
}

int CEasySnow::SetParams(int count, int direction, double speed, int spread, int size_scale,
                         int draw_scale, double growth) {
    SetCommonParams(count, direction, speed, spread, size_scale, draw_scale, growth);
    return 1;
}

int CEasySnow::Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible) {
    StartTask(target, priority);
    ResetSlots(flakes_, fill_now,
               [this](SSnowFlake& particle, bool pre_filled) { Spawn(particle, pre_filled); });
    visible_ = visible;
    return 1;
}

void CEasySnow::Spawn(SSnowFlake& flake, bool pre_filled) {
    if (!SpawnFlake(flake, pre_filled)) {
        return;
    }
    // Size 30 gives a speed of 4 or 5.
    flake.speed = flake.size * 0.1 + 1 + core::Random() % 2;
}

int CEasySnow::OnDraw() {
    if (!CanDraw()) {
        return 1;
    }
    target_->AddDirtyRect(0, 0, target_->GetWidth(), target_->GetHeight());
    for (int i = 0; i < count_; ++i) {
        SSnowFlake& flake = flakes_[i];
        if (!IsReadyToMove(flake,
                           [this](SSnowFlake& f, bool pre_filled) { Spawn(f, pre_filled); })) {
            continue;
        }
        double hx, hy;
        math_.PolarOffset(flake.heading, 1.0, &hx, &hy);
        const int c = DrawSize(flake.size);
        // Half the drawn size is taken off so that x and y mark the flake's centre.
        target_->StretchBltAdd(static_cast<int>(flake.x - c / 2), static_cast<int>(flake.y - c / 2),
                               c, c, &images_[flake.image]);
        const double v = speed_ + flake.speed;
        flake.x += v * hx;
        flake.y += v * hy;
        flake.size += flake.growth;
        // Rolled again every frame, so a flake's speed flickers by 1 while it also follows the
        // growing size.
        flake.speed = flake.size * 0.1 + 1 + core::Random() % 2;
        if (IsOutside(flake.x, flake.y) || (landing_ && HasLanded(flake.y, flake.size))) {
            flake.alive = 0;
        }
    }
    return 1;
}
