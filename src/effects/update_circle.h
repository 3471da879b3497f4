// Wipes driven by the effect tables' per-pixel maps, evaluated once per 4 x 4 block: mode 0
// ("Waip") follows the ring map about the screen centre, mode 1 ("Circle") the angle map and
// lasts one and a half times the duration.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/mask_wipe.h"
#include "graphics/clamped_lookup_rows.h"

class CEffectTables;

class CUpdateCircle : public CMaskWipe {
  public:
    static constexpr int kBlock = CDirectDrawSurface::kMaskBlendBlock;

    CUpdateCircle(int width, int height);

    // A mode other than 0 or 1 is taken as 0. False when a surface is missing, the effect
    // tables are not built for this screen or the mask cannot be made.
    bool Start(uint32_t duration, int mode, CDirectDrawSurface* target,
               CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture, CGameTask* owner,
               Callback callback);
    int OnDraw();

    // The progress of mode 0 or 1 after `elapsed` of `duration` ms: -512 (mode 1's start) to
    // 1023, the last value.
    static int Progress(int mode, uint32_t elapsed, uint32_t duration);
    // The mask byte of a block whose map value is `map` at progress `b`.
    static uint8_t BlockValue(const CEffectTables& tables, int mode, int map, int b);

  protected:
    // Its last mask is all 255: nothing to copy, and the mask is kept for the next run.
    void FinishRun() override { EndRun(); }

  private:
    // The entries of the clamp table that the blocks read, once a run rather than once per
    // block or frame: they lie 1024 bytes apart.
    void ReadClampValues();
    // The map value at each block's first pixel, read once a run: a frame then reads this small
    // table in order rather than a line of the screen-sized map for every block.
    void ReadBlockMap();
    // The mask values at progress b of the blocks whose first row is y.
    void BuildBlockRow(int b, int y, uint8_t* values) const;

    uint8_t clamp_values_[graphics::kClampedLookUpSize] = {};
    graphics::ClampedLookUpRowFn look_up_ = nullptr;
    std::vector<int16_t> block_map_;
    int blocks_across_ = 0;

    uint32_t start_ = 0;
    uint32_t duration_ = 1;
    int mode_ = 0;
};
