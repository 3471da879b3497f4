// What the script's weather commands and the game main object ask of the three weather
// effects. The effects live above the script; the application hands their controller to the
// game main object.
#pragma once

#include "script/game_records.h"

class CDirectDrawSurface;

enum class WeatherKind { kRain, kSnow, kLeaf };

class IWeatherControl {
  public:
    virtual ~IWeatherControl() = default;

    // Configures the effect from its settings and starts it on the target; fill_now 1 fills
    // the screen at once.
    virtual void Start(WeatherKind kind, const SWeatherEffect& settings, CDirectDrawSurface* target,
                       int fill_now) = 0;
    // Ends the effect's task when it runs.
    virtual void Stop(WeatherKind kind) = 0;
    virtual void SetCount(WeatherKind kind, int count) = 0;
    virtual void SetSpeed(WeatherKind kind, int speed) = 0;
    virtual void SetDirection(WeatherKind kind, int degrees) = 0;
    virtual void SetSpread(WeatherKind kind, int degrees) = 0;
    // The visible flag of every running effect.
    virtual void SetVisible(int on) = 0;
};
