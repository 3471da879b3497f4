// sorvelt-picture: reads a picture file through the engine's picture reader and writes the
// engine's BMP dump of it, and optionally its alpha plane as a grey BMP, for looking at
// pictures from outside.
//
//   sorvelt-picture IN OUT.bmp [ALPHA.bmp]
//
// A picture the reader refuses ends the program with the reader's code.
#include <cstdio>
#include <vector>

#include "graphics/dib.h"
#include "lib/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sorvelt-picture IN OUT.bmp [ALPHA.bmp]\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!tools::ReadBytes(argv[1], bytes)) {
        std::fprintf(stderr, "sorvelt-picture: cannot read %s\n", argv[1]);
        return kDibNoStore;
    }
    CDIB picture;
    const int result =
        picture.ReadFromMemory(bytes.data(), bytes.size(), CDIB::IsPngName(argv[1]) ? 0 : 1);
    if (result != kDibOk) {
        std::fprintf(stderr, "sorvelt-picture: %s refused with code %d\n", argv[1], result);
        return result;
    }
    picture.SaveBmp(argv[2]);
    if (argc == 4) {
        picture.GetAlphaMap().SaveBitmap(argv[3]);
    }
    std::printf("%s: %d x %d, alpha plane %s\n", argv[1], picture.GetWidth(), picture.GetHeight(),
                picture.HasAlpha() ? "yes" : "no");
    return 0;
}
