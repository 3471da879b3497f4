/*
 * Encodes small PNG files with WritePng, decodes them through CDIB::ReadFromMemory and compares
 * pixels, result codes and the log. Decode is the one way in, and At joins a pixel's colour with
 * its byte from the separate alpha map. The tests go from the colour types and interlacing to
 * damaged, cut and oversized data, where a refused file must leave the picture empty. Expected
 * pixels are written out by hand in the first test; later ones compare two decodings of a computed
 * gradient.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/engine_log.h"
#include "graphics/dib.h"
#include "png_fixture.h"

// The cases below leave the trailing fields of a picture at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using graphics_test::PngImage;
using graphics_test::WritePng;

struct Pixel {  // as the picture holds it: blue, green, red, then the alpha byte
    uint8_t b, g, r, a;
};

// The coordinates must lie inside the picture: GetPixelPtr gives null outside it, and the result
// is used unchecked.
Pixel At(const CDIB& picture, int x, int y) {
    const uint8_t* p = picture.GetPixelPtr(x, y);
    return Pixel{p[0], p[1], p[2], picture.GetAlphaMap().GetRow(y)[x]};
}

// EXPECT instead of ASSERT lets one run report all four channels, which tells a swapped pair from
// a single wrong value.
void ExpectPixel(const CDIB& picture, int x, int y, Pixel want, const char* what) {
    const Pixel got = At(picture, x, y);
    EXPECT_EQ(got.r, want.r) << what << " red at " << x << "," << y;
    EXPECT_EQ(got.g, want.g) << what << " green at " << x << "," << y;
    EXPECT_EQ(got.b, want.b) << what << " blue at " << x << "," << y;
    EXPECT_EQ(got.a, want.a) << what << " alpha at " << x << "," << y;
}

// The last argument, 0, asks for PNG; the BMP tests pass 1.
int Decode(CDIB& picture, const std::vector<uint8_t>& png) {
    return picture.ReadFromMemory(png.data(), png.size(), 0);
}

TEST(DibPng, EveryColourTypeAndDepthExpandsToBgrWithTheRightAlpha) {
    // Rows are given as PNG stores them, red first, and the expected pixels blue first. Small
    // samples are packed from the high bits and scaled to 0..255: grey 2 with 0x70 holds 01 and
    // 11, so 1 * 0x55 and 3 * 0x55 = 0xFF; grey 4 with 0x1F holds 1 and 15, so 0x11 and 0xFF.
    // Palette 2 with 0x60 holds 01 and 10, entries 1 and 2. Of a 16-bit sample the first byte
    // stays: 0x1299 gives 0x12.
    const struct {
        const char* what;
        PngImage image;
        Pixel first, second;
    } cases[] = {
        {"rgb 8",
         {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}},
         {30, 20, 10, 255},
         {60, 50, 40, 255}},
        {"rgba 8",
         {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {10, 20, 30, 0, 40, 50, 60, 77}},
         {30, 20, 10, 0},
         {60, 50, 40, 77}},
        {"rgb 16 keeps high bytes",
         {1,
          2,
          PNG_COLOR_TYPE_RGB,
          16,
          false,
          {0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0x01}},
         {0x56, 0x34, 0x12, 255},
         {0x80, 0x00, 0xFF, 255}},
        {"rgba 16",
         {1, 1, PNG_COLOR_TYPE_RGBA, 16, false, {1, 0, 2, 0, 3, 0, 0xC8, 0x55}},
         {3, 2, 1, 0xC8},
         {3, 2, 1, 0xC8}},
        {"grey 8",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}},
         {0, 0, 0, 255},
         {200, 200, 200, 255}},
        {"grey 1",
         {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x40}},
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {"grey 2",
         {2, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x70}},
         {0x55, 0x55, 0x55, 255},
         {0xFF, 0xFF, 0xFF, 255}},
        {"grey 4",
         {2, 1, PNG_COLOR_TYPE_GRAY, 4, false, {0x1F}},
         {0x11, 0x11, 0x11, 255},
         {0xFF, 0xFF, 0xFF, 255}},
        {"grey 16",
         {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0xAB, 0xCD}},
         {0xAB, 0xAB, 0xAB, 255},
         {0xAB, 0xAB, 0xAB, 255}},
        {"grey alpha 8",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {90, 0, 91, 128}},
         {90, 90, 90, 0},
         {91, 91, 91, 128}},
        {"grey alpha 16",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {7, 1, 0xF0, 2}},
         {7, 7, 7, 0xF0},
         {7, 7, 7, 0xF0}},
        {"grey 8 with tRNS is opaque",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 5}, {}, {}, true},
         {0, 0, 0, 255},
         {5, 5, 5, 255}},
        {"palette 8 with tRNS is opaque",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {{1, 2, 3}, {200, 100, 50}}, {0, 0}},
         {50, 100, 200, 255},
         {3, 2, 1, 255}},
        {"palette 2",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x60}, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}},
         {4, 5, 6, 255},
         {1, 2, 3, 255}},
    };
    for (const auto& c : cases) {
        CDIB picture;
        ASSERT_EQ(Decode(picture, WritePng(c.image)), kDibOk) << c.what;
        // Holds for files without an alpha channel as well: they get a full map of 255, and a tRNS
        // chunk doesn't lower it.
        EXPECT_EQ(picture.HasAlpha(), 1) << c.what;
        EXPECT_EQ(picture.GetWidth(), c.image.width) << c.what;
        EXPECT_EQ(picture.GetHeight(), c.image.height) << c.what;
        ExpectPixel(picture, 0, 0, c.first, c.what);
        // The opposite corner. In a picture of one pixel it is the first pixel again, so those
        // cases repeat the same value.
        ExpectPixel(picture, c.image.width - 1, c.image.height - 1, c.second, c.what);
    }
}

// The four channels of a pixel lie 50 apart, so a mix-up between them shows.
PngImage Gradient(int w, int h, bool interlaced) {
    PngImage image{w, h, PNG_COLOR_TYPE_RGBA, 8, interlaced, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                // The sum wraps at 256: the alpha (c = 3) at (12, 10) is 84 + 130 + 150 = 364,
                // stored as 108.
                image.rows.push_back(static_cast<uint8_t>(x * 7 + y * 13 + c * 50));
            }
        }
    }
    return image;
}

TEST(DibPng, InterlacedPicturesAreAssembled) {
    CDIB plain, interlaced;
    // Neither 13 nor 11 is a multiple of 8, the block size of PNG interlacing, so the passes end
    // in partial blocks.
    ASSERT_EQ(Decode(plain, WritePng(Gradient(13, 11, false))), kDibOk);
    ASSERT_EQ(Decode(interlaced, WritePng(Gradient(13, 11, true))), kDibOk);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            const Pixel a = At(plain, x, y), b = At(interlaced, x, y);
            // Pixel has no comparison of its own; as vectors all four bytes are compared at once
            // and printed on failure.
            ASSERT_EQ(std::vector<uint8_t>({a.b, a.g, a.r, a.a}),
                      std::vector<uint8_t>({b.b, b.g, b.r, b.a}))
                << x << "," << y;
        }
    }
}

TEST(DibPng, DamagedDataGivesItsCodeAndAnEmptyPicture) {
    const std::vector<uint8_t> good = WritePng(Gradient(40, 30, false));
    std::vector<uint8_t> bad_crc = good;
    // The 8-byte signature, 4 of length, 4 of type and 13 of data put the header's checksum at
    // bytes 29 to 32, so this spoils the checksum and not the size.
    bad_crc[30] ^= 0x01;  // inside the header chunk
    std::vector<uint8_t> not_png = good;
    not_png[1] = 'Q';
    // The whole 8-byte signature divides the two codes: data that lacks it is not a PNG, and
    // anything wrong after it is damage.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"cut in the data", {good.begin(), good.begin() + good.size() / 2}, kDibDamagedPng},
        {"cut in the header", {good.begin(), good.begin() + 20}, kDibDamagedPng},
        {"signature only", {good.begin(), good.begin() + 8}, kDibDamagedPng},
        {"short signature", {good.begin(), good.begin() + 4}, kDibNotPng},
        {"bad header crc", bad_crc, kDibDamagedPng},
        {"not a png", not_png, kDibNotPng},
        {"empty", {}, kDibNotPng},
    };
    for (const auto& c : cases) {
        GetEngineLog().Write("before");
        CDIB picture;
        EXPECT_EQ(Decode(picture, c.bytes), c.result) << c.what;
        // Only damage is logged; data that is no PNG is refused silently, so a caller may try it
        // without filling the log.
        EXPECT_EQ(GetEngineLog().GetLastMessage() != "before", c.result == kDibDamagedPng)
            << c.what;
        EXPECT_EQ(picture.IsLoaded(), 0) << c.what;
        // A file cut in the middle has good rows before the cut, and these must not remain in the
        // picture.
        EXPECT_EQ(picture.GetBits(), nullptr) << c.what;
        EXPECT_TRUE(picture.GetAlphaMap().IsEmpty()) << c.what;
    }
}

TEST(DibPng, TheChunksAfterTheImageDataAreNotRead) {
    // Interlaced, so the rows are complete only after the last pass; a reader that stopped sooner
    // would leave gaps.
    const std::vector<uint8_t> good = WritePng(Gradient(40, 30, true));
    CDIB whole;
    ASSERT_EQ(Decode(whole, good), kDibOk);
    // Four bytes each for length, type and checksum; the chunk has no data. Half of it, 6 bytes,
    // cuts into the type.
    constexpr size_t kEndChunk = 12;  // length, "IEND", checksum
    std::vector<uint8_t> bad_end_crc = good;
    // The file's last byte belongs to the end chunk's checksum, so the image data stays intact.
    bad_end_crc.back() ^= 0x01;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no end chunk", {good.begin(), good.end() - kEndChunk}},
        {"end chunk cut short", {good.begin(), good.end() - kEndChunk / 2}},
        {"end chunk checksum wrong", bad_end_crc},
    };
    for (const auto& c : cases) {
        CDIB picture;
        ASSERT_EQ(Decode(picture, c.bytes), kDibOk) << c.what;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Pixel want = At(whole, x, y);
                const Pixel got = At(picture, x, y);
                ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b &&
                            got.a == want.a)
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

// A header may claim any size in a few bytes of compressed rows; beyond what any picture of the
// game needs it is refused as damaged before its rows are allocated.
TEST(DibPng, PicturesBeyondTheSizeLimitAreRefused) {
    // Two limits apply: 8192 for each side, and a total that 8192 * 4096 = 33554432 pixels still
    // meets. One row more is refused although both sides are in range.
    const struct {
        int width;
        int height;
        int result;
    } cases[] = {
        {8192, 1, kDibOk},         {1, 8192, kDibOk},    {8193, 1, kDibDamagedPng},
        {1, 8193, kDibDamagedPng}, {8192, 4096, kDibOk}, {8192, 4097, kDibDamagedPng},
    };
    for (const auto& c : cases) {
        PngImage image{c.width, c.height, PNG_COLOR_TYPE_GRAY};
        // One grey byte for each pixel, so the encoded file is complete and its size is the only
        // ground for refusal.
        image.rows.assign(static_cast<size_t>(c.width) * c.height, 0x80);
        GetEngineLog().Write("before");
        CDIB picture;
        EXPECT_EQ(Decode(picture, WritePng(image)), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(GetEngineLog().GetLastMessage() != "before", c.result != kDibOk);
    }
}

TEST(DibPng, ALoadedPictureIsNotReadOver) {
    CDIB picture;
    ASSERT_EQ(Decode(picture, WritePng(Gradient(3, 3, false))), kDibOk);
    const Pixel before = At(picture, 2, 2);
    // The code tells the caller that the picture already has pixels; to read another file into it,
    // it must be released first.
    EXPECT_EQ(Decode(picture, WritePng(Gradient(5, 5, false))), kDibLoaded);
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(At(picture, 2, 2).r, before.r);
}

}  // namespace
