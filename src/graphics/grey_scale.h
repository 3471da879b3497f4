// The greyscale filter of the image layers.
#pragma once

#include <cstddef>
#include <cstdint>

class CDirectDrawSurface;

namespace core {

// Replaces every pixel of a width x height picture in the given pixel-format code (555, 565,
// 888 or 8888), rows `pitch` bytes apart, by its grey level (R + G + B) / 3 of the channels
// widened to 8 bits. Any other code changes nothing.
void GreyScalePixels(uint8_t* pixels, int width, int height, ptrdiff_t pitch, int format);

// The same for a surface, by the display's pixel-format code. A surface in any other format
// (one not made yet, a 24-bit picture) is left alone, since its pixels are not in that
// layout. Answers 1.
int GreyScale(CDirectDrawSurface& surface);

}  // namespace core
