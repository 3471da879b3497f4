// The layout tables of the full-page screens: one row per button, the picture of each of its
// four states taken from the screen's parts sheet; and the hover test and state drawing that
// every table screen shares.
#pragma once

#include <cstdint>

#include "script/game_services.h"

class CDirectDrawSurface;

struct SLayoutBlock {
    int32_t src_x;
    int32_t src_y;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Row states: 0 normal, 1 under the mouse, 2 under the mouse with the button held, 3 selected
// or not available.
struct SLayoutRow {
    static constexpr int kStateCount = 4;
    SLayoutBlock blocks[kStateCount];
};

namespace screens {

// Reads a ".lib" layout table from the library archive into rows[1 .. bound - 1]; rows beyond
// the bound are ignored, rows the file lacks stay zero. A table that cannot be read leaves
// every row zero (the loader has logged it). Always 1.
int ReadLayoutTable(script::FileService& files, const char* name, SLayoutRow* rows, int bound);

// The last row of first..last whose rectangle holds the point (edges included); 0 for none.
int HitLayoutRows(const SLayoutRow* rows, int first, int last, int x, int y);
// 1 when the row's rectangle holds the point (edges included).
int HitLayoutRow(const SLayoutRow& row, int x, int y);

// The state a row is drawn in: 3 when forced, else 2 when hovered and held, 1 when hovered.
int LayoutRowState(int row, int hover, int held, bool forced);

// Draws the row's block of `state` from the parts sheet by its alpha plane.
void DrawLayoutRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet, const SLayoutRow& row,
                   int state);

}  // namespace screens
