// The new picture revealed through an animated pattern repeated in every cell of a grid: the
// pattern strip holds the frames side by side, one cell each, drawn with their alpha over the
// new picture's cell.
#pragma once

#include <cstdint>

#include "effects/level_clock.h"
#include "effects/transition_task.h"

class CUpdatePattern : public CTransitionTask {
  public:
    CUpdatePattern(int width, int height);

    // False when a surface is missing, there is no frame, or a cell size is not positive.
    bool Start(uint32_t duration, int frames, int cell_width, int cell_height,
               CDirectDrawSurface* target, CDirectDrawSurface* image, CDirectDrawSurface* pattern,
               CGameTask* owner, Callback callback);
    int OnDraw();

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    // How many times the grid has been drawn in this run.
    int GetGridDraws() const { return grid_draws_; }

    // The screen length divided by the cell length, to the nearest whole number.
    static int CellCount(int length, int cell);

  protected:
    // The last frame once more over every cell, then the callback.
    void FinishRun() override;

  private:
    void DrawGrid(int frame);

    CLevelClock clock_;
    int frames_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    int cell_width_ = 1;
    int cell_height_ = 1;
    int grid_draws_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    CDirectDrawSurface* image_ = nullptr;
    CDirectDrawSurface* pattern_ = nullptr;
};
