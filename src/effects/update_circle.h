// Wipes driven by the effect tables' per-pixel maps, evaluated once per 4 x 4 block: mode 0
// ("Waip") follows the ring map about the screen centre, mode 1 ("Circle") the angle map and
// lasts one and a half times the duration.
#pragma once

#include <cstdint>

#include "effects/mask_wipe.h"

class CEffectTables;

class CUpdateCircle : public CMaskWipe {
  public:
    static constexpr int kBlock = 4;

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
    // This frame's entries of the clamp table, read once rather than once per block: they lie
    // 1024 bytes apart.
    void ReadClampValues();
    // Rows first to end - 1 of the mask at progress b; first is a multiple of kBlock.
    void BuildMaskRows(int b, int first, int end);

    uint8_t clamp_values_[1024] = {};

    uint32_t start_ = 0;
    uint32_t duration_ = 1;
    int mode_ = 0;
};
