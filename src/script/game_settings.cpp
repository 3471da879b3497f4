/*
 * Gives the 56 setting words their starting values and limits words read from a file to what the
 * rest of the game can use. Both methods walk small tables of word ranges, so a word in no range,
 * such as 2 or 19, keeps whatever the file held.
 */
#include "script/game_settings.h"

#include <algorithm>

namespace {

// Words by their range: the words of flags, and the levels of volumes and speeds (0..9).
struct Range {
    // Both ends are included and the minimum is 0: 12 in word 13 becomes 9, and -3 becomes 0.
    int first, last, maximum;
};
constexpr Range kRanges[] = {
    {0, 1, 1},   {5, 7, 1},   {9, 12, 1},  {13, 18, 9},
    {21, 26, 1}, {27, 40, 9}, {41, 54, 1}, {55, 55, 9},
};

}  // namespace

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

void SGameSettings::ClampToRanges() {
    for (const Range& range : kRanges) {
        for (int word = range.first; word <= range.last; ++word) {
            words[word] = std::clamp(words[word], 0, range.maximum);
        }
    }
}
