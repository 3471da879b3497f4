// Leaves: up to 1999 animated sprite cells, rotated and scaled, drawn from the smallest to the
// largest so that near leaves pass over far ones.
#pragma once

#include "effects/picture_weather.h"

struct SLeaf : SSnowFlake {
    double spin;      // per frame, 1024 a turn
    double rotation;  // 0 to below 1024
    int32_t frame;
    int32_t frames;
    int32_t tick;
    int32_t ticks_per_frame;
};

struct SLeafCells {
    int32_t width, height;
    int32_t frames;
    int32_t ticks;  // per frame
};

class CEasyLeaf : public CPictureWeather {
  public:
    // Sizes are drawn in bands of ten: below 10 first, 90 and above last.
    static constexpr int kDepthBands = 10;

    CEasyLeaf();

    int SetDirection(int degrees) override;
    int SetParams(int count, int direction, double speed, int spread, int size_scale,
                  int draw_scale, double growth, double spin);
    int SetImageCells(int index, int width, int height, int frames, int ticks);
    // As the other weathers; afterwards every picture's cells are 64 x 64 with one frame, so
    // the caller sets the cells after Start.
    int Start(CDirectDrawSurface* target, uint32_t priority, int fill_now, int visible);
    int OnDraw();

    const SLeaf& GetLeaf(int i) const { return leaves_[i]; }
    SLeaf& GetLeaf(int i) { return leaves_[i]; }
    const SLeafCells& GetCells(int index) const { return cells_[index]; }

  private:
    void Spawn(SLeaf& leaf, bool pre_filled);
    void ResetCells();
    // One frame of one leaf: born, counted down, or drawn and moved.
    void Advance(SLeaf& leaf);
    static int BandOf(double size);

    double spin_ = 0.2;
    SLeafCells cells_[kImages] = {};
    SLeaf leaves_[kSlots] = {};
};
