// The three weather effects as the script's weather commands drive them: started from the
// game's weather settings with the constants the game plays them with, stopped, tuned while
// they run, and shown or hidden together.
#pragma once

#include "effects/easy_leaf.h"
#include "effects/easy_rain.h"
#include "effects/easy_snow.h"
#include "script/weather_control.h"

namespace script {
class FileService;
}

class CWeatherEffects : public IWeatherControl {
  public:
    CWeatherEffects(script::FileService& files, CEasyRain& rain, CEasySnow& snow, CEasyLeaf& leaf)
        : files_(files), rain_(rain), snow_(snow), leaf_(leaf) {}

    void Start(WeatherKind kind, const SWeatherEffect& settings, CDirectDrawSurface* target,
               int fill_now) override;
    void Stop(WeatherKind kind) override;
    void SetCount(WeatherKind kind, int count) override;
    void SetSpeed(WeatherKind kind, int speed) override;
    void SetDirection(WeatherKind kind, int degrees) override;
    void SetSpread(WeatherKind kind, int degrees) override;
    void SetVisible(int on) override;

  private:
    CWeatherEffect& Effect(WeatherKind kind);
    static bool IsRunning(const CWeatherEffect& effect);

    script::FileService& files_;
    CEasyRain& rain_;
    CEasySnow& snow_;
    CEasyLeaf& leaf_;
};
