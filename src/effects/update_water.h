// The old picture cross-fades into the new one whilst a circular ripple centred on the
// screen swells and dies away: 2 x 2 blocks of the mix are copied to the target shifted
// sideways by a wave of the distance from the centre. The mix goes to the work surface first
// unless each block can be mixed as it is copied.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/level_clock.h"
#include "effects/locked_screens.h"
#include "effects/transition_task.h"
#include "graphics/pixel_pair_rows.h"

class CUpdateWater : public CTransitionTask {
  public:
    static constexpr int kSineSize = graphics::kWaveSize;
    static constexpr int kStrengths = 256;
    CUpdateWater(int width, int height);

    // `work` is a screen-sized surface for the mix. The tables are built at the first Start.
    // False when a surface is missing or the duration is 0.
    bool Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* old_picture,
               CDirectDrawSurface* new_picture, CDirectDrawSurface* work, CGameTask* owner,
               Callback callback);
    int OnDraw();

    // The ripple's strength at level L: up from 0 to 254 and back to 0.
    static int Strength(uint32_t level) {
        return level < 128 ? static_cast<int>(2 * level) : static_cast<int>(2 * (255 - level));
    }
    // The wave's phase after t ms: falls by one every 10 ms.
    static int Phase(uint32_t elapsed) { return static_cast<int>(elapsed * -0.1); }
    // The sideways shift of the 2 x 2 block that holds pixel (x, y), at phase p and strength
    // s; 0 for the odd last row or column, which no block holds.
    int Shift(int x, int y, int phase, int strength) const;
    // How many frames drew the ripple in this run.
    int GetRippleFrames() const { return ripple_frames_; }

  protected:
    void FinishRun() override;

  private:
    void BuildTables();
    // The ripple of old mixed toward new at `level` onto the target: by RippleMixedPairs where
    // it can, else the work surface := the mix, then the ripple of it. When the target and the
    // work surface do not fit together, only the mix is made.
    void MixAndRipple(uint32_t level, int phase, int strength);
    // The same ripple with each pair mixed straight from the two pictures, sparing the pass
    // through the work surface, which keeps what it held (nothing reads it between frames:
    // each frame mixes afresh). False, with nothing drawn, where that would not give the bytes
    // of the mix.
    bool RippleMixedPairs(uint32_t level, const int8_t* shift_of_key);
    // pair_row(y, columns, pairs) fills row y of the target from the columns of its row of
    // blocks, for both rows of every whole row of blocks.
    template <class PairRow>
    void RippleRows(const int8_t* shift_of_key, const PairRow& pair_row);
    // The shift of the blocks whose wave key is `key`.
    int ShiftAtKey(int key, int phase, int strength) const;

    CLevelClock clock_;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* old_ = nullptr;
    CDirectDrawSurface* new_ = nullptr;
    CDirectDrawSurface* work_ = nullptr;
    int ripple_frames_ = 0;
    // (sin + 1) * 127 in 1024 steps of a turn.
    std::unique_ptr<int32_t[]> sine_;
    // [v][s]: s * (v - 128) / 255, the shift of wave value v at strength s.
    std::unique_ptr<int32_t[]> displacement_;
    // The wave's point of each 2 x 2 block (graphics::kWaveKeys of them), a row of blocks
    // after another: its wave index is 32 times its key plus the phase.
    std::unique_ptr<uint8_t[]> wave_keys_;
    // The source column of each block of the row of blocks being rippled.
    std::unique_ptr<int32_t[]> columns_;
    bool tables_built_ = false;
};
