// The text of a system button table ("system1.lib") for tests: its pictures, one button
// group of six lines each, and the scrambling that the library archive stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive_slots.h"
#include "lib/lib_scrambler.h"

namespace testing_support {

// One state's look: picture number, position, source position and size.
struct SButtonLook {
    int picture;
    int x;
    int y;
    int src_x;
    int src_y;
    int width;
    int height;
};

struct SButtonSpec {
    std::string name;
    std::string parent = "絶対";  // a button number, or "絶対" for top level
    bool clickable = true;
    bool movable = false;
    bool hidden = false;
    // State s is drawn from source row src_y + s * height, so a picture shows the state.
    SButtonLook look = {0, 0, 0, 0, 0, 10, 10};
};

inline std::string ButtonGroupText(const SButtonSpec& b) {
    std::string text = "b," + std::string(b.clickable ? "○" : "×") + "," + b.name + "," +
                       (b.movable ? "○" : "×") + "," + b.parent + "," +
                       (b.hidden ? "非表示" : "表示") + "\r\n";
    for (int s = 0; s < 5; ++s) {
        const SButtonLook& l = b.look;
        text += "s," + std::to_string(l.picture) + "," + std::to_string(l.x) + "," +
                std::to_string(l.y) + "," + std::to_string(l.src_x) + "," +
                std::to_string(l.src_y + s * l.height) + "," + std::to_string(l.width) + "," +
                std::to_string(l.height) + "\r\n";
    }
    return text;
}

// The plain table: two header lines, the pictures ("×" for none), the end of the pictures,
// nine heading lines, the button groups and the end of the buttons.
inline std::string ButtonTableText(const std::vector<std::string>& pictures,
                                   const std::vector<SButtonSpec>& buttons) {
    std::string text = "システムボタン定義\r\nno,file\r\n";
    for (size_t i = 0; i < pictures.size(); ++i) {
        text += std::to_string(i) + "," + pictures[i] + "\r\n";
    }
    text += "□画像定義終了\r\n";
    for (int i = 0; i < 9; ++i) {
        text += "heading\r\n";
    }
    for (const SButtonSpec& b : buttons) {
        text += ButtonGroupText(b);
    }
    return text + "□定義終了\r\n";
}

inline std::string ScrambledLib(std::string text) {
    tools::ScrambleLib(reinterpret_cast<uint8_t*>(text.data()), text.size(), core::kLibTableKey);
    return text;
}

// A bar of one top-level button that takes no clicks, so that skip and auto may switch on
// once a script shows the system icons.
inline std::string OneButtonLib() {
    SButtonSpec bar{"バー"};
    bar.clickable = false;
    return ScrambledLib(ButtonTableText({"×"}, {bar}));
}

}  // namespace testing_support
