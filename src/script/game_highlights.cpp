// The highlight table of the game main object: "highlight.csv" rows of a picture name and the
// overlay that lights it in save thumbnails.
#include <cstring>

#include "core/sjis_text.h"

#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/table_lines.h"

// Emptying the table first makes a second load replace the rows and not add to them. The result is
// 1 even when no row was read, so callers learn of an empty table only through FindHighlight.
int CGameMain::LoadHighlightTable(const char* file) {
    highlights_ = {};
    script::ForEachTableLine(app_, file, 0, [this](const char* line) {
        // Tested before the row is taken, so row_count stops at kHighlightRows and the index below
        // stays inside the array.
        if (highlights_.row_count >= kHighlightRows) {
            return false;
        }
        SHighlightRow& row = highlights_.rows[highlights_.row_count++];
        script::ReadTableField(line, 0, row.picture, sizeof row.picture);
        script::ReadTableField(line, 1, row.overlay, sizeof row.overlay);
        return true;
    });
    return 1;
}

// With duplicate picture names the first row wins. The buffer is written only on a match, so it
// must not be read after a 0.
int CGameMain::FindHighlight(const char* picture, char* buffer, int size) const {
    const int rows =
        highlights_.row_count < kHighlightRows ? highlights_.row_count : kHighlightRows;
    for (int i = 0; i < rows; ++i) {
        const SHighlightRow& row = highlights_.rows[i];
        if (core::NamesEqual(row.picture, picture, kRecordNameSize)) {
            core::CopyText(row.overlay, buffer, size);
            return 1;
        }
    }
    return 0;
}

int CGameMain::DrawHighlight(CDirectDrawSurface* target, const char* picture) {
    char overlay[kRecordNameSize];
    if (target == nullptr || !FindHighlight(picture, overlay, sizeof overlay)) {
        return 1;
    }
    CDirectDrawSurface light;
    app_.LoadSurface(overlay, &light, nullptr);
    app_.LoadAlphaMap(overlay, &light.GetAlphaMap(), nullptr);
    // The fill needs the size the load gave the surface, so it follows the load.
    light.FillRect(0, 0, light.GetWidth(), light.GetHeight(), 255, 255, 255);
    target->Blt(0, 0, kScreenWidth, kScreenHeight, &light, 0, 0, 2);
    return 1;
}
