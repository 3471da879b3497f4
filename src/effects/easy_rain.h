// Rain: up to 1999 streaks drawn as lightening lines, longer and fainter the larger the drop.
#pragma once

#include "effects/weather_effect.h"
#include "graphics/direct_draw_surface.h"

struct SRainDrop {
    int32_t alive;
    double x, y;
    int32_t size;      // 10..99
    int32_t speed;     // size / 2 * 3
    int32_t heading;   // degrees
    int32_t strength;  // the effect's strength * size / 100
    int32_t delay;     // frames before it is born
};

class CEasyRain : public CWeatherEffect {
  public:
    CEasyRain();

    int SetDirection(int degrees) override;
    int SetSpeed(int speed) {
        speed_ = speed;
        return 1;
    }
    int SetParams(int count, int direction, int speed, int spread, int strength);
    // Listed at the priority with every slot emptied; fill_now 1 spawns every drop at once,
    // else each waits up to 799 frames.
    int Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible);
    // Pass 1: whilst visible, moves and draws every drop in use.
    int OnDraw();

    const SRainDrop& GetDrop(int i) const { return drops_[i]; }
    int GetStrength() const { return strength_; }

  private:
    void Spawn(SRainDrop& drop, bool pre_filled);

    int32_t speed_ = 0;
    int32_t strength_ = 30;
    SRainDrop drops_[kSlots] = {};
    SSurfaceLine lines_[kSlots] = {};  // the streaks of the frame being drawn
};
