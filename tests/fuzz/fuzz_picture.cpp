// The picture reader on arbitrary bytes, as PNG and as BMP. Headers of any size are tried:
// the PNG reader refuses pictures beyond 8192 pixels a side or 32 megapixels before it
// allocates their rows, and a BMP's rows must lie inside the data.
#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CDIB png;
        png.ReadFromMemory(data, size, 0);
    }
    CDIB bmp;
    bmp.ReadFromMemory(data, size, 1);
    return 0;
}
