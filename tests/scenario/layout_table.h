// Screen layout tables for the scenario tests: rows of rectangles written as a ".lib" table,
// scrambled as the game's tables are.
#pragma once

#include <string>
#include <vector>

#include "core/archive_slots.h"

namespace testing_support {

// One layout row: its place, and the source of state 0 (the other states take the source
// one picture-width to the right each, so that a row shows its state by its colour).
struct LayoutPlace {
    int x, y, w, h, sx, sy;
};

// A ".lib" layout table: the header and skipped line, then one line a row (row 1 first),
// scrambled as the library archive holds it.
inline std::string LayoutTable(const std::vector<LayoutPlace>& rows) {
    std::string table = "header,1\r\nnames\r\n";
    for (const LayoutPlace& r : rows) {
        // Appended piece by piece: "literal" + std::string&& trips GCC 12's -Wrestrict at -O3.
        table += "r,0";
        for (int value : {r.x, r.y, r.w, r.h, r.sx, r.sy, r.sx, r.sy, r.sx, r.sy, r.sx, r.sy}) {
            table += ',';
            table += std::to_string(value);
        }
        table += "\r\n";
    }
    for (char& c : table) {
        c = static_cast<char>(c + core::kLibTableKey[0]);
    }
    return table;
}

struct LayoutRect {
    int x, y, width, height;
};

// Row k + 1 of the table is rects[k]; every state block takes its picture from (0, 0).
inline std::string ScrambledLayout(const std::vector<LayoutRect>& rects) {
    std::vector<LayoutPlace> rows;
    for (const LayoutRect& r : rects) {
        rows.push_back({r.x, r.y, r.width, r.height, 0, 0});
    }
    return LayoutTable(rows);
}

}  // namespace testing_support
