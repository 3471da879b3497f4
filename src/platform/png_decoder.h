// Decoding of PNG pictures held in memory, through libpng.
//
// Every picture comes out as rows of 4-byte pixels blue, green, red, and alpha or filler:
// palettes, grey and depths below 8 bits are expanded, 16-bit samples keep their high byte,
// a tRNS chunk is expanded into the fourth byte, interlaced pictures are put together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class PngStatus {
    kOk,
    kNotPng,        // the signature does not match
    kNoReadStruct,  // the decoder's read structure cannot be made
    kNoInfoStruct,  // its info structure cannot be made
    kDamaged,       // the decoder stopped: truncated data, bad chunk, bad CRC, bad header, or a
                    // picture over 8192 pixels a side or 32 megapixels
    kTooLarge,      // the rows would need more than 2^31 - 1 bytes, or no memory is left
};

struct PngPicture {
    int width = 0;
    int height = 0;
    // The header's colour type carries an alpha channel (grey with alpha, RGBA). A palette or
    // a picture with tRNS has none: its fourth byte is the expanded transparency or filler.
    bool colourTypeHasAlpha = false;
    std::unique_ptr<uint8_t[]> pixels;  // height rows of width * 4 bytes, top row first
};

// Decodes `size` bytes at `data`; never reads outside them. On failure `message` tells why.
PngStatus DecodePng(const uint8_t* data, size_t size, PngPicture& out, std::string& message);

}  // namespace platform
