// The system button table "system1.lib": the pictures of the bar, one a line, then one button
// a group of six lines (the button line and the looks of its five states).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SSystemButtonBlock {
    int32_t x;
    int32_t y;
    int32_t src_x;
    int32_t src_y;
    int32_t width;
    int32_t height;
    int32_t picture;  // number of the table's picture; outside the list draws nothing
};

// States: 0 normal, 1 under the mouse, 2 pressed or on, 3 not available, 4 the overlay drawn
// over a clickable button under the mouse.
struct SSystemButton {
    static constexpr int kStateCount = 5;
    static constexpr int kNameSize = 260;
    static constexpr int kTopLevel = -1;

    int32_t clickable;
    int32_t movable;
    SSystemButtonBlock blocks[kStateCount];
    char name[kNameSize];  // the system action it triggers
    int32_t parent;        // the button its position is relative to, or kTopLevel
    int32_t visible;
};

namespace screens {

struct SSystemButtonTable {
    static constexpr int kMaxTopLevel = 10;

    // File names in picture-number order; empty where the line names no picture.
    std::vector<std::string> pictures;
    std::vector<SSystemButton> buttons;
    // Button numbers of the top-level buttons in table order.
    int32_t top_level[kMaxTopLevel] = {};
    int32_t top_level_count = 0;
};

// Reads a descrambled table into `table` (emptied first). 0 for no data or a table that ends
// inside the picture list (the pictures read so far are kept), else 1. Top-level buttons past
// the tenth are not listed; a parent number that names no button of the table makes the
// button top-level.
int ParseSystemButtonTable(const char* text, int length, SSystemButtonTable& table);

}  // namespace screens
