// Snow: up to 1999 flakes, each one of three small pictures stretched to its size and added
// to the picture underneath, falling until they land below the horizon.
#pragma once

#include "effects/picture_weather.h"

class CEasySnow : public CPictureWeather {
  public:
    CEasySnow();

    int SetDirection(int degrees) override;
    int SetParams(int count, int direction, double speed, int spread, int size_scale,
                  int draw_scale, double growth);
    int Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible);
    int OnDraw();

    const SSnowFlake& GetFlake(int i) const { return flakes_[i]; }

  private:
    void Spawn(SSnowFlake& flake, bool pre_filled);

    SSnowFlake flakes_[kSlots] = {};
};
