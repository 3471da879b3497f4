// What snow and leaves share beyond the weather's common part: the flake or leaf pictures,
// the draw scale, the growth of each particle, landing below the horizon, and the square
// size a particle is drawn at.
#pragma once

#include "effects/weather_effect.h"
#include "graphics/direct_draw_surface.h"

namespace script {
class FileService;
}

// A flake of snow, and the part of a leaf that moves like one.
struct SSnowFlake {
    int32_t alive;
    double x, y;
    double growth;  // per frame
    double size;
    double speed;
    int32_t image;  // 0..2
    int32_t heading;
    int32_t delay;
};

class CPictureWeather : public CWeatherEffect {
  public:
    static constexpr int kImages = 5;

    int SetSpeed(double speed) {
        speed_ = speed;
        return 1;
    }
    // Loads picture `index` (0..4) through the game's picture loaders. 1 loaded, else 0.
    int LoadImage(script::FileService& files, int index, const char* name);
    CDirectDrawSurface* GetImage(int index) {
        return index >= 0 && index < kImages ? &images_[index] : nullptr;
    }
    int GetDrawScale() const { return draw_scale_; }
    double GetGrowth() const { return growth_; }
    int GetLanding() const { return landing_; }

  protected:
    // The part of SetParams that snow and leaves share, in its order.
    void SetCommonParams(int count, int direction, double speed, int spread, int size_scale,
                         int draw_scale, double growth);
    // A dead flake's birth: growth, place, size, picture and heading. False when it lives.
    bool SpawnFlake(SSnowFlake& flake, bool pre_filled) const;
    // The side of the square a particle of this size is drawn in.
    int DrawSize(double size) const { return static_cast<int>(size) * draw_scale_ / 100 + 1; }
    // Nothing moves without a target or the first picture.
    bool CanDraw() { return visible_ && target_ != nullptr && images_[0].HasPixels(); }

    double speed_ = 0.0;
    int32_t size_scale_ = 50;  // kept; it changes no drawing
    int32_t draw_scale_ = 20;
    double growth_ = 0.0;
    int32_t landing_ = 1;
    CDirectDrawSurface images_[kImages];
};
