#include "effects/update_pattern.h"

#include <cstdint>

#include "graphics/direct_draw_surface.h"

CUpdatePattern::CUpdatePattern(int width, int height)
    : CTransitionTask("CUpdatePattern", width, height) {
    SetHandler(1, &CUpdatePattern::OnDraw);
}

int CUpdatePattern::CellCount(int length, int cell) {
    return static_cast<int>(static_cast<double>(length) / cell + 0.5);
}

bool CUpdatePattern::Start(uint32_t duration, int frames, int cell_width, int cell_height,
                           CDirectDrawSurface* target, CDirectDrawSurface* image,
                           CDirectDrawSurface* pattern, CGameTask* owner, Callback callback) {
    if (frames < 1) {
        return Refuse("the pattern has no frame");
    }
    if (cell_width < 1 || cell_height < 1) {
        return Refuse("a pattern cell has no size");
    }
    if (!HasSurfaces({target, image, pattern})) {
        return false;
    }
    EndEarlierRun();
    clock_.Start(duration, static_cast<uint32_t>(frames));
    frames_ = frames;
    cell_width_ = cell_width;
    cell_height_ = cell_height;
    columns_ = CellCount(GetScreenWidth(), cell_width);
    rows_ = CellCount(GetScreenHeight(), cell_height);
    grid_draws_ = 0;
    target_ = target;
    image_ = image;
    pattern_ = pattern;
    Begin(owner, callback);
    return true;
}

int CUpdatePattern::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    if (clock_.Steps() == 0) {
        target_->Blt(0, 0, target_->GetWidth(), target_->GetHeight(), image_, 0, 0, 0);
        return 0;
    }
    const int frame = static_cast<int>(clock_.Level(static_cast<uint32_t>(frames_ - 1)));
    DrawGrid(frame);
    if (frame == frames_ - 1) {
        FinishRun();
    }
    return 0;
}

void CUpdatePattern::DrawGrid(int frame) {
    // Frame counts and cell sizes come from the script: a strip position past the int range
    // stays past every strip.
    const int64_t strip_x = static_cast<int64_t>(frame) * cell_width_;
    const int source_x = strip_x > INT32_MAX ? INT32_MAX : static_cast<int>(strip_x);
    const int target_height = target_->GetHeight();
    // Each cell is the new picture's cell with the pattern's frame blended over it; the cells
    // do not overlap, so the strip outside the grid keeps what it showed.
    for (int i = 0; i < rows_; ++i) {
        const int y = i * cell_height_;
        // A count taken to the nearest number may reach past the edge: the cell is cut.
        const int h = y + cell_height_ > target_height ? target_height - y : cell_height_;
        target_->BltAlphaOverCells(0, y, cell_width_, h, columns_, image_, pattern_, source_x, 0);
    }
    ++grid_draws_;
}

void CUpdatePattern::FinishRun() {
    DrawGrid(frames_ - 1);
    EndRun();
}
