// What the three weather effects share: a particle count and spread, the wind direction with
// the spawn line it gives, the visible flag and the target, and the rules of where particles
// are born, how large snow and leaves are, and where they die or land.
//
// Particles are born on a 1400-pixel line across the wind, 600 pixels upwind of (400, 300),
// travel along their heading and die outside a wide box around the screen.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "core/random.h"
#include "effects/math_table.h"

class CDirectDrawSurface;

class CWeatherEffect : public CGameTask {
  public:
    static constexpr int kSlots = 2000;
    static constexpr int kMaxCount = kSlots - 1;
    static constexpr uint32_t kPriority = 0xA0000000;
    static constexpr int kLandingLine = 300;

    ~CWeatherEffect() override = default;

    int SetCount(int count);
    // Direction and spawn line; every slot in use gets a new heading.
    virtual int SetDirection(int degrees) = 0;
    int SetSpread(int degrees);
    int SetVisible(int visible) {
        visible_ = visible;
        return 1;
    }
    int GetCount() const { return count_; }
    int GetDirection() const { return direction_; }
    int GetSpread() const { return spread_; }
    int GetVisible() const { return visible_; }
    CDirectDrawSurface* GetTarget() const { return target_; }
    const CMathTable& GetMathTable() const { return math_; }

  protected:
    // The spawn line and the wind's unit vectors for a direction.
    void SetSpawnGeometry(int direction);
    // A new particle's place: on the spawn line, and for a pre-filled one up to 1000 pixels
    // further along the wind.
    void SpawnPosition(bool pre_filled, double* x, double* y) const;
    int RandomHeading() const;
    // 5 % of snow and leaves 90..99, 35 % 30..69, 60 % 0..29.
    static double RandomSize();
    static bool IsOutside(double x, double y);
    // Whether a particle of this size has landed at this height below the horizon.
    static bool HasLanded(double y, double size);
    // Start's reset of the slots: every one emptied, then each in use spawned at once
    // (fill_now 1, pre-filled) or given a delay of up to 799 frames.
    template <class Particle, class Spawn>
    void ResetSlots(Particle* slots, int fill_now, Spawn spawn) {
        for (int i = 0; i < kSlots; ++i) {
            slots[i] = {};
        }
        for (int i = 0; i < count_; ++i) {
            if (fill_now == 1) {
                spawn(slots[i], true);
            } else {
                slots[i].delay = core::Random() % 800;
            }
        }
    }
    // A particle's turn before it moves: a waiting one counts down, a dead one is born, and
    // neither moves this frame.
    template <class Particle, class Spawn>
    static bool IsReadyToMove(Particle& particle, Spawn spawn) {
        if (particle.delay > 0) {
            --particle.delay;
            return false;
        }
        if (!particle.alive) {
            spawn(particle, false);
            return false;
        }
        return true;
    }
    // Start's common part: listed at the priority, target kept, hidden until the caller
    // sets the visible flag.
    void StartTask(CDirectDrawSurface* target, uint32_t priority);
    static int ClampPercent(int value) { return value < 1 ? 1 : value > 100 ? 100 : value; }
    static double ClampGrowth(double value) {
        return value < 0.0 ? 0.0 : value > 100.0 ? 100.0 : value;
    }

    int32_t count_ = 0;
    int32_t direction_ = 0;
    int32_t spread_ = 1;
    double origin_x_ = 0.0, origin_y_ = 0.0;
    double across_x_ = 0.0, across_y_ = 0.0;
    double along_x_ = 0.0, along_y_ = 0.0;
    int32_t visible_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    CMathTable math_;
};
