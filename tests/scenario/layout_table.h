// Screen layout tables for the scenario tests: rows of rectangles written as a ".lib" table,
// scrambled as the game's tables are.
#pragma once

#include <string>
#include <vector>

#include "core/archive_slots.h"

namespace testing_support {

struct LayoutRect {
    int x, y, width, height;
};

// Row k + 1 of the table is rects[k]; every state block takes its picture from (0, 0).
inline std::string ScrambledLayout(const std::vector<LayoutRect>& rects) {
    std::string table = "header,1\r\nnames\r\n";
    for (const LayoutRect& r : rects) {
        table += "r,0," + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                 std::to_string(r.width) + "," + std::to_string(r.height) + ",0,0,0,0,0,0,0,0\r\n";
    }
    for (char& c : table) {
        c = static_cast<char>(c + core::kLibTableKey[0]);
    }
    return table;
}

}  // namespace testing_support
