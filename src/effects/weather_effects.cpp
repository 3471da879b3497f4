/*
 * Routes each weather command to one of three effect objects, which are held by reference and not
 * owned. Start passes the settings together with the fixed constants below and puts the effect to
 * work. Stop and SetVisible first ask the host's task list whether an effect is running, while the
 * other setters change it in either case.
 */
#include "effects/weather_effects.h"

#include "core/engine_host.h"
#include "core/task_list.h"

namespace {

constexpr int kRainStrength = 30;
constexpr int kSizeScale = 50;
constexpr int kSnowDrawScale = 20;
constexpr int kLeafDrawScale = 80;
constexpr double kLeafSpin = 0.2;
// The position in the list is the image index given to LoadImage. The loops in Start count to 3,
// so a longer list needs them changed too.
constexpr const char* kSnowPictures[] = {"雪.bmp", "雪2.bmp", "雪3.bmp"};
constexpr const char* kLeafPictures[] = {"chaha00.bmp", "chaha01.bmp", "chaha02.bmp"};
// Row i belongs to kLeafPictures[i] and holds width, height, frames and ticks: chaha00.bmp has
// cells of 80 x 64, 6 frames and 4 ticks.
constexpr SLeafCells kLeafCells[] = {{80, 64, 6, 4}, {80, 80, 8, 5}, {112, 48, 8, 6}};

}  // namespace

// Any kind other than rain and snow falls through to the leaves, so a new kind needs its own case
// here.
CWeatherEffect& CWeatherEffects::Effect(WeatherKind kind) {
    switch (kind) {
        case WeatherKind::kRain:
            return rain_;
        case WeatherKind::kSnow:
            return snow_;
        default:
            return leaf_;
    }
}

// An effect runs exactly while the host's task list contains it; without a list, nothing counts as
// running.
bool CWeatherEffects::IsRunning(const CWeatherEffect& effect) {
    const CTaskList* tasks = core::HostTaskList();
    return tasks != nullptr && tasks->Contains(&effect);
}

// SetParams comes before Start in each case, because a start with fill_now 1 spawns its particles
// at once from the settings. Unlike Effect, the switch has no default: an unknown kind starts
// nothing.
void CWeatherEffects::Start(WeatherKind kind, const SWeatherEffect& settings,
                            CDirectDrawSurface* target, int fill_now) {
    const uint32_t priority = CWeatherEffect::kPriority;
    switch (kind) {
        case WeatherKind::kRain:
            rain_.SetParams(settings.pow, settings.angle, settings.speed, settings.rand,
                            kRainStrength);
            rain_.Start(target, priority, fill_now, 1);
            break;
        case WeatherKind::kSnow:
            for (int i = 0; i < 3; ++i) {
                snow_.LoadImage(files_, i, kSnowPictures[i]);
            }
            snow_.SetParams(settings.pow, settings.angle, settings.speed, settings.rand, kSizeScale,
                            kSnowDrawScale, 0.0);
            snow_.Start(target, priority, fill_now, 1);
            break;
        case WeatherKind::kLeaf:
            leaf_.SetParams(settings.pow, settings.angle, settings.speed, settings.rand, kSizeScale,
                            kLeafDrawScale, 0.0, kLeafSpin);
            leaf_.Start(target, priority, fill_now, 1);
            for (int i = 0; i < 3; ++i) {
                leaf_.LoadImage(files_, i, kLeafPictures[i]);
                const SLeafCells& cells = kLeafCells[i];
                leaf_.SetImageCells(i, cells.width, cells.height, cells.frames, cells.ticks);
            }
            break;
    }
}

// Stopping an effect that is not listed does nothing, so Finish is called only on a running task.
void CWeatherEffects::Stop(WeatherKind kind) {
    CWeatherEffect& effect = Effect(kind);
    if (IsRunning(effect)) {
        effect.Finish();
    }
}

void CWeatherEffects::SetCount(WeatherKind kind, int count) {
    Effect(kind).SetCount(count);
}

void CWeatherEffects::SetSpeed(WeatherKind kind, int speed) {
    if (kind == WeatherKind::kRain) {
        rain_.SetSpeed(speed);
    } else {
        // CWeatherEffect has no SetSpeed, hence the cast. It is unchecked and holds only while
        // every kind but rain is a CPictureWeather.
        static_cast<CPictureWeather&>(Effect(kind)).SetSpeed(speed);
    }
}

void CWeatherEffects::SetDirection(WeatherKind kind, int degrees) {
    Effect(kind).SetDirection(degrees);
}

void CWeatherEffects::SetSpread(WeatherKind kind, int degrees) {
    Effect(kind).SetSpread(degrees);
}

// Only running effects take the flag. Setting it ahead of a start would be lost anyway, since
// StartTask clears it.
void CWeatherEffects::SetVisible(int on) {
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // three different pointer types.
    for (CWeatherEffect* effect :
         {static_cast<CWeatherEffect*>(&rain_), static_cast<CWeatherEffect*>(&snow_),
          static_cast<CWeatherEffect*>(&leaf_)}) {
        if (IsRunning(*effect)) {
            effect->SetVisible(on);
        }
    }
}
