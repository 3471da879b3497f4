// The PNG road of the picture reader.
#include <string>

#include "graphics/dib.h"
#include "graphics/picture_log.h"
#include "platform/png_decoder.h"

int CDIB::ReadPng(const uint8_t* data, size_t size) {
    platform::PngPicture png;
    std::string message;
    switch (platform::DecodePng(data, size, png, message)) {
        case platform::PngStatus::kOk:
            break;
        case platform::PngStatus::kNotPng:
            return kDibNotPng;
        case platform::PngStatus::kNoReadStruct:
            return kDibNoPngReader;
        case platform::PngStatus::kNoInfoStruct:
            return kDibNoPngInfo;
        case platform::PngStatus::kDamaged:
            graphics::LogBadPicture(("PNG damaged: " + message).c_str());
            return kDibDamagedPng;
        case platform::PngStatus::kTooLarge:
            graphics::LogBadPicture("PNG too large");
            return kDibNoStore;
    }
    if (!MakeStore(png.width, png.height)) {
        return kDibNoStore;
    }
    // Without an alpha channel in the colour type the plane is opaque: a tRNS transparency,
    // expanded into the fourth byte by the decoder, is not kept.
    if (!png.colourTypeHasAlpha) {
        alpha_.Fill(255);
    }
    // Byte by byte rather than a three-byte memcpy a pixel: the same copy, which the
    // sanitizer builds check inline instead of in a call per pixel.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = png.pixels.get() + static_cast<size_t>(y) * width_ * 4;
        uint8_t* out = GetPixelPtr(0, y);
        for (int x = 0; x < width_; ++x) {
            out[x * 3] = in[x * 4];
            out[x * 3 + 1] = in[x * 4 + 1];
            out[x * 3 + 2] = in[x * 4 + 2];
        }
        if (png.colourTypeHasAlpha) {
            uint8_t* alpha_row = alpha_.GetRow(y);
            for (int x = 0; x < width_; ++x) {
                alpha_row[x] = in[x * 4 + 3];
            }
        }
    }
    hasAlpha_ = 1;
    return kDibOk;
}
