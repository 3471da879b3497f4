/*
 * Turns a layout table into rows of blocks and answers what a table screen asks of them.
 * ReadLayoutTable stores each row under its table number, HitLayoutRows finds the row under a
 * point, LayoutRowState turns that into a state index, and DrawLayoutRow picks the block by it.
 * Row 0 is never filled, so 0 can stand for no row.
 */
#include "screens/layout_row.h"

#include <cstring>

#include "core/archive_slots.h"
#include "core/hit_test.h"
#include "graphics/direct_draw_surface.h"
#include "script/table_lines.h"

namespace screens {

namespace {

// Lines of a table: a header and a skipped line, then row 1, row 2, ...
constexpr int kHeaderLines = 2;
// Rows are read at most up to this number whatever the bound.
constexpr int kRowLimit = 100;

SLayoutRow ParseRow(const char* line) {
    SLayoutRow row = {};
    const int32_t x = script::ReadTableNumber(line, 2);
    const int32_t y = script::ReadTableNumber(line, 3);
    const int32_t width = script::ReadTableNumber(line, 4);
    const int32_t height = script::ReadTableNumber(line, 5);
    for (int s = 0; s < SLayoutRow::kStateCount; ++s) {
        // Each state has its own source pair from column 6 on: state 2 reads columns 10 and 11.
        // The screen rectangle is the same for all four.
        row.blocks[s] = {script::ReadTableNumber(line, 6 + 2 * s),
                         script::ReadTableNumber(line, 7 + 2 * s),
                         x,
                         y,
                         width,
                         height};
    }
    return row;
}

}  // namespace

int ReadLayoutTable(script::FileService& files, const char* name, SLayoutRow* rows, int bound) {
    std::memset(rows, 0, sizeof(SLayoutRow) * static_cast<size_t>(bound));
    int r = 1;
    script::ForEachTableLine(
        files, name, kHeaderLines,
        [&](const char* line) {
            // With a bound of 7 the rows 1 to 6 are stored, and a seventh is turned away before it
            // writes past the array.
            if (r >= bound) {
                return false;
            }
            rows[r] = ParseRow(line);
            ++r;
            // The number has already moved on, so 99 is the highest row stored.
            return r < kRowLimit;
        },
        core::kLibraryArchive);
    return 1;
}

int HitLayoutRow(const SLayoutRow& row, int x, int y) {
    // Any state would do, as ParseRow gives all four the same rectangle.
    const SLayoutBlock& b = row.blocks[0];
    return core::PointInRect(x, y, b.x, b.y, b.width, b.height);
}

int HitLayoutRows(const SLayoutRow* rows, int first, int last, int x, int y) {
    int hover = 0;
    for (int r = first; r <= last; ++r) {
        if (HitLayoutRow(rows[r], x, y)) {
            hover = r;
        }
    }
    return hover;
}

int LayoutRowState(int row, int hover, int held, bool forced) {
    if (forced) {
        return 3;
    }
    if (row != hover) {
        return 0;
    }
    return held == 1 ? 2 : 1;
}

void DrawLayoutRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet, const SLayoutRow& row,
                   int state) {
    const SLayoutBlock& b = row.blocks[state];
    target->Blt(b.x, b.y, b.width, b.height, sheet, b.src_x, b.src_y, 2);
}

}  // namespace screens
