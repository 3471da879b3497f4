/*
 * Animates a fixed array of leaf slots and draws them with rotation and zoom from pass 1. OnDraw
 * goes over the slots once per size band, and Advance draws a leaf where it stands before moving,
 * growing, turning and animating it. A leaf that leaves the area or lands only has its alive flag
 * cleared; its slot stays in the array, and Advance passes Spawn along so that slots can be filled
 * again.
 */
#include "effects/easy_leaf.h"

#include <cmath>

#include "core/random.h"

CEasyLeaf::CEasyLeaf() {
    SetName("CEasyLeaf");
    SetHandlerName("CEasyLeaf::【簡易葉クラス】");
    SetHandler(1, &CEasyLeaf::OnDraw);
    count_ = 300;
    spread_ = 10;
    speed_ = 5.0;
    draw_scale_ = 80;
    SetSpawnGeometry(10);
    ResetCells();
}

void CEasyLeaf::ResetCells() {
    for (SLeafCells& cells : cells_) {
        cells = {64, 64, 1, 0};
    }
}

int CEasyLeaf::SetDirection(int degrees) {
    SetSpawnGeometry(degrees);
    // Leaves already in flight get a new heading too, so the change shows at once.
    for (int i = 0; i < count_; ++i) {
        leaves_[i].heading = RandomHeading();
    }
    return 1;
}

int CEasyLeaf::SetParams(int count, int direction, double speed, int spread, int size_scale,
                         int draw_scale, double growth, double spin) {
    SetCommonParams(count, direction, speed, spread, size_scale, draw_scale, growth);
    spin_ = spin;
    return 1;
}

int CEasyLeaf::SetImageCells(int index, int width, int height, int frames, int ticks) {
    if (index < 0 || index >= kImages) {
        return 0;
    }
    // Width and height are read at every draw, but a leaf copies frames and ticks only in Spawn,
    // so leaves in flight keep their old animation.
    cells_[index] = {width, height, frames, ticks};
    return 1;
}

int CEasyLeaf::Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible) {
    StartTask(target, priority);
    ResetSlots(leaves_, fill_now,
               [this](SLeaf& particle, bool pre_filled) { Spawn(particle, pre_filled); });
    ResetCells();
    visible_ = visible;
    return 1;
}

void CEasyLeaf::Spawn(SLeaf& leaf, bool pre_filled) {
    if (!SpawnFlake(leaf, pre_filled)) {
        return;
    }
    leaf.rotation = core::Random() % 1024;
    leaf.spin = spin_;
    leaf.speed = leaf.size * 0.1 + 1;
    const SLeafCells& cells = cells_[leaf.image];
    // A picture given no frames still shows its first cell.
    leaf.frames = cells.frames < 1 ? 1 : cells.frames;
    leaf.frame = core::Random() % leaf.frames;
    leaf.tick = 0;
    // The 0 to 2 extra ticks and the random first frame keep leaves of one picture from changing
    // cells in step.
    leaf.ticks_per_frame = core::Random() % 3 + cells.ticks;
}

int CEasyLeaf::BandOf(double size) {
    // Size 47 gives band 4; size 130 gives 13, which is held at 9.
    const int band = static_cast<int>(size) / 10;
    // Leaves grown past 99 stay in the last band rather than falling out of every one.
    return band < 0 ? 0 : band >= kDepthBands ? kDepthBands - 1 : band;
}

void CEasyLeaf::Advance(SLeaf& leaf) {
    if (!IsReadyToMove(leaf, [this](SLeaf& l, bool pre_filled) { Spawn(l, pre_filled); })) {
        return;
    }
    double hx, hy;
    math_.PolarOffset(leaf.heading, 1.0, &hx, &hy);
    const SLeafCells& cells = cells_[leaf.image];
    // The zoom passed below is c percent on a scale where 1024 is full size, so c = 50 gives 512.
    // The source cell is picked by column: frame 3 of 64-pixel cells starts at x = 192.
    const int c = DrawSize(leaf.size);
    target_->RotateZoomBlt(static_cast<int>(leaf.x), static_cast<int>(leaf.y), &images_[leaf.image],
                           leaf.frame * cells.width, 0, cells.width, cells.height,
                           static_cast<int>(leaf.rotation), static_cast<float>(c * 1024 / 100));
    const double v = speed_ + leaf.speed;
    leaf.x += v * hx;
    leaf.y += v * hy;
    leaf.size += leaf.growth;
    leaf.speed = leaf.size * 0.1 + 1;
    // fmod keeps the sign of its first operand, so a backward spin needs the correction: 3 with
    // spin -10 gives -7, then 1017.
    leaf.rotation = std::fmod(leaf.rotation + leaf.spin, 1024.0);
    if (leaf.rotation < 0.0) {
        leaf.rotation += 1024.0;
    }
    // With ticks_per_frame 2 the cell changes on every second call and wraps after the last frame.
    if (++leaf.tick >= leaf.ticks_per_frame) {
        leaf.tick = 0;
        if (++leaf.frame >= leaf.frames) {
            leaf.frame = 0;
        }
    }
    if (IsOutside(leaf.x, leaf.y) || (landing_ && HasLanded(leaf.y, leaf.size))) {
        leaf.alive = 0;
    }
}

int CEasyLeaf::OnDraw() {
    if (!CanDraw()) {
        return 1;
    }
    target_->AddDirtyRect(0, 0, target_->GetWidth(), target_->GetHeight());
    for (int band = 0; band < kDepthBands; ++band) {
        for (int i = 0; i < count_; ++i) {
            if (BandOf(leaves_[i].size) == band) {
                Advance(leaves_[i]);
            }
        }
    }
    return 1;
}
