#include "platform/png_decoder.h"

#include <png.h>

#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace platform {
namespace {

// Larger than any picture of the game: a header beyond it is a decompression bomb, refused
// before its rows cost memory.
constexpr png_uint_32 kLargestSide = 8192;
constexpr uint64_t kLargestPixelCount = uint64_t{32} << 20;

// Everything the decoder touches lives here, outside the frame that calls setjmp, so that a
// jump out of libpng leaves no C++ object half-built.
struct DecodeState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    std::string message;
    std::vector<png_bytep> rows;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    if (length > state->size - state->position) {
        png_error(png, "the data ends before the picture does");
    }
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
    auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
    state->message = text ? text : "decoder error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The transformations that turn every colour type and depth into 4-byte BGRA or BGRX pixels.
void RequestBgra(png_structp png, png_infop info, int colour_type, int bit_depth) {
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (bit_depth == 16) {
        png_set_strip_16(png);
    }
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Runs the decoder; only plain values live in this frame across the setjmp.
PngStatus Decode(png_structp png, png_infop info, DecodeState& state, PngPicture& out) {
    if (setjmp(png_jmpbuf(png))) {
        return PngStatus::kDamaged;
    }
    png_set_read_fn(png, &state, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > kLargestSide || height > kLargestSide ||
        uint64_t{width} * height > kLargestPixelCount) {
        png_error(png, "picture larger than 8192 pixels a side or 32 megapixels");
    }
    const int colour_type = png_get_color_type(png, info);
    RequestBgra(png, info, colour_type, png_get_bit_depth(png, info));
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != row_bytes) {
        png_error(png, "unexpected row size after expansion");
    }
    if (row_bytes * height > static_cast<size_t>(INT_MAX)) {
        return PngStatus::kTooLarge;
    }
    // Left uninitialised: the decoder writes every byte, and a picture that claims a large
    // size but ends early then costs no memory beyond the rows it really had.
    out.pixels.reset(new (std::nothrow) uint8_t[row_bytes * height]);
    if (!out.pixels) {
        return PngStatus::kTooLarge;
    }
    try {
        state.rows.resize(height);
    } catch (const std::bad_alloc&) {
        return PngStatus::kTooLarge;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        state.rows[y] = out.pixels.get() + y * row_bytes;
    }
    // The chunks after the image data are neither read nor checked: a picture whose end
    // chunk is missing, cut short or damaged still has all its pixels.
    png_read_image(png, state.rows.data());
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.colourTypeHasAlpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0;
    return PngStatus::kOk;
}

}  // namespace

PngStatus DecodePng(const uint8_t* data, size_t size, PngPicture& out, std::string& message) {
    out = PngPicture{};
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        message = "not a PNG signature";
        return PngStatus::kNotPng;
    }
    DecodeState state;
    state.data = data;
    state.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) {
        message = "no PNG read structure";
        return PngStatus::kNoReadStruct;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        message = "no PNG info structure";
        return PngStatus::kNoInfoStruct;
    }
    const PngStatus status = Decode(png, info, state, out);
    png_destroy_read_struct(&png, &info, nullptr);
    if (status != PngStatus::kOk) {
        message = status == PngStatus::kTooLarge ? "picture too large" : state.message;
        out = PngPicture{};
    }
    return status;
}

}  // namespace platform
