// sorvelt-sprite: writes a sprite animation definition (the 1392-byte file the game reads
// from its data archive) from a text recipe, one setting a line:
//
//   image NAME        the picture holding the frames
//   limit N           0 loops for ever; n > 0 stops after n + 1 passes
//   blend B           1 draws lightening, any other value with the image's alpha
//   frame SX SY W H D a frame's rectangle in the image, shown for D + 1 ticks (up to 40)
//
//   sorvelt-sprite RECIPE OUT
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/sprite_anime.h"
#include "lib/file_bytes.h"

namespace {

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sorvelt-sprite RECIPE OUT\n");
        return 2;
    }
    std::ifstream recipe(argv[1]);
    if (!recipe) {
        std::fprintf(stderr, "sorvelt-sprite: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes(kSpriteDefinitionSize, 0);
    int frames = 0;
    std::string line;
    for (int number = 1; std::getline(recipe, line); ++number) {
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') {
            continue;
        }
        int v[5] = {};
        std::string name;
        const bool ok = key == "image" ? static_cast<bool>(in >> name)
                        : key == "frame"
                            ? static_cast<bool>(in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4])
                            : static_cast<bool>(in >> v[0]);
        if (!ok || (key == "image" && name.size() >= kSpriteImageNameSize) ||
            (key == "frame" && frames == kSpriteFrames)) {
            std::fprintf(stderr, "sorvelt-sprite: %s:%d: bad line\n", argv[1], number);
            return 1;
        }
        if (key == "image") {
            std::memcpy(bytes.data() + kSpriteImageNameOffset, name.data(), name.size());
        } else if (key == "limit") {
            PutInt(bytes, kSpriteLoopLimitOffset, v[0]);
        } else if (key == "blend") {
            bytes[kSpriteBlendOffset] = static_cast<uint8_t>(v[0]);
        } else if (key == "frame") {
            const size_t at = static_cast<size_t>(frames++) * kSpriteFrameSize;
            for (const auto& [offset, value] :
                 {std::pair{0, v[0]}, {4, v[1]}, {8, v[2]}, {12, v[3]}, {24, v[4]}}) {
                PutInt(bytes, at + static_cast<size_t>(offset), value);
            }
        } else {
            std::fprintf(stderr, "sorvelt-sprite: %s:%d: unknown setting %s\n", argv[1], number,
                         key.c_str());
            return 1;
        }
    }
    if (!tools::WriteBytes(argv[2], bytes)) {
        std::fprintf(stderr, "sorvelt-sprite: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
