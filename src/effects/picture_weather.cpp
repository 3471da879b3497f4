/*
 * Loads the pictures, gives birth to particles and stores the settings that snow and leaves have
 * in common. A particle takes its growth, size and heading from the settings in force when it is
 * born.
 */
#include "effects/picture_weather.h"

#include "core/random.h"
#include "script/game_services.h"

int CPictureWeather::LoadImage(script::FileService& files, int index, const char* name) {
    CDirectDrawSurface* image = GetImage(index);
    if (image == nullptr) {
        return 0;
    }
    files.LoadSurface(name, image, nullptr);
    return image->HasPixels() ? 1 : 0;
}

bool CPictureWeather::SpawnFlake(SSnowFlake& flake, bool pre_filled) const {
    if (flake.alive) {
        return false;
    }
    flake.alive = 1;
    // A setting of 0.5 grows the particle by 0.1 a frame.
    flake.growth = growth_ * 0.2;
    SpawnPosition(pre_filled, &flake.x, &flake.y);
    // Otherwise the delay already in the flake is kept.
    if (pre_filled) {
        flake.delay = 0;
    }
    flake.size = RandomSize();
    // Five pictures can be loaded, but only the first three are picked here.
    flake.image = core::Random() % 3;
    flake.heading = RandomHeading();
    return true;
}

void CPictureWeather::SetCommonParams(int count, int direction, double speed, int spread,
                                      int size_scale, int draw_scale, double growth) {
    SetSpread(spread);
    SetCount(count);
    SetDirection(direction);
    speed_ = speed;
    draw_scale_ = ClampPercent(draw_scale);
    growth_ = ClampGrowth(growth);
    landing_ = 1;
    size_scale_ = ClampPercent(size_scale);
}
