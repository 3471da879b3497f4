#include "script/game_settings.h"

void SGameSettings::SetDefaults() {
    for (int32_t& word : words) {
        word = 0;
    }
    struct Default {
        int first, last, value;
    };
    static constexpr Default kDefaults[] = {
        {5, 5, 1},   {8, 8, 1},   {13, 13, 8}, {14, 14, 8}, {15, 15, 9}, {16, 16, 8}, {17, 17, 9},
        {18, 18, 9}, {21, 21, 1}, {22, 22, 1}, {25, 25, 1}, {26, 26, 1}, {27, 40, 9}, {55, 55, 8},
    };
    for (const Default& d : kDefaults) {
        for (int word = d.first; word <= d.last; ++word) {
            words[word] = d.value;
        }
    }
}
