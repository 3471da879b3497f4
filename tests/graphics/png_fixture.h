// PNG pictures written in memory with libpng's write side, for the reader's tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace graphics_test {

struct PngImage {
    int width = 1;
    int height = 1;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;  // height rows of packed samples, as libpng takes them
    std::vector<png_color> palette;
    std::vector<uint8_t> trns_alpha;  // palette pictures: one alpha per entry
    bool trns_grey = false;           // grey pictures: value 0 transparent
};

inline void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline std::vector<uint8_t> WritePng(const PngImage& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.bit_depth, image.colour_type,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    }
    if (!image.trns_alpha.empty()) {
        png_set_tRNS(png, info, image.trns_alpha.data(), static_cast<int>(image.trns_alpha.size()),
                     nullptr);
    }
    png_color_16 grey_key{};
    if (image.trns_grey) {
        png_set_tRNS(png, info, nullptr, 0, &grey_key);
    }
    png_write_info(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) {
        rows[y] = const_cast<png_bytep>(image.rows.data()) + y * row_bytes;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A w x h picture of one colour as PNG bytes; with alpha an RGBA picture of opaque alpha.
inline std::string SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool alpha = true) {
    PngImage image;
    image.width = w;
    image.height = h;
    image.colour_type = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    for (int i = 0; i < w * h; ++i) {
        image.rows.insert(image.rows.end(), {r, g, b});
        if (alpha) {
            image.rows.push_back(255);
        }
    }
    const std::vector<uint8_t> png = WritePng(image);
    return std::string(png.begin(), png.end());
}

}  // namespace graphics_test
