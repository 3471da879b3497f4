// Fades toward a colour, the negative, the grey noise and the lightening blit.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/surface_noise.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::kAllFormats;
using graphics_test::PixelAt;
using graphics_test::SetPixel;

using SurfaceFadeTest = BlendTest;

// The two pointers select the vector's range constructor, so the copy holds pitch times height
// bytes, with any padding at the row ends. Comparing two such copies also catches a write into
// that padding.
std::vector<uint8_t> Bytes(CDirectDrawSurface& s) {
    return {s.Lock(), s.Lock() + static_cast<size_t>(s.GetPitch()) * s.GetHeight()};
}

// A surface of random pixels whose spare bits (555 bit 15, 8888 top byte) are 0.
void MakeRandom(CDirectDrawSurface& s, SurfaceFormat format, std::mt19937& random) {
    // A failed ASSERT_EQ leaves only this helper, not the test that called it.
    ASSERT_EQ(s.Create(7, 3, kSurfaceSystemMemory, format), 0);
    graphics_test::FillRandom(s, random);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            const uint32_t p = PixelAt(s, x, y);
            // FillRandom writes raw bytes and so sets spare bits too; they are cleared afterwards.
            // In 565 and 888 every bit belongs to a channel, so p goes back as it was.
            SetPixel(s, x, y,
                     format == kSurfaceFormat555    ? p & 0x7FFF
                     : format == kSurfaceFormat8888 ? p & 0xFFFFFF
                                                    : p);
        }
    }
}

TEST_F(SurfaceFadeTest, FadeLevelsZeroAndFullInEveryFormat) {
    std::mt19937 random(3);
    for (const SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface s;
        MakeRandom(s, format, random);
        const std::vector<uint8_t> before = Bytes(s);
        // Level 0 must change no byte whatever the colour, so a colour other than black is passed
        // and the entire buffer is compared.
        ASSERT_EQ(s.FadeToColor(0, 200, 100, 50), 0);
        EXPECT_EQ(Bytes(s), before) << format;
        ASSERT_EQ(s.FadeToColor(255, 0, 0, 0), 0);
        // Pixel (6, 2) is the last of the 7 x 3 surface, so it turns black only if the fade
        // reaches the end of the last row.
        EXPECT_EQ(PixelAt(s, 6, 2), 0u) << format;
        // The level is taken as a byte: 256 is 0.
        s.Clear(10, 20, 30);
        // Read back rather than written as a number, because 10, 20, 30 packs differently in each
        // format. A level clamped to 255 instead of wrapped would give near white below.
        const uint32_t cleared = PixelAt(s, 0, 0);
        ASSERT_EQ(s.FadeToColor(256, 255, 255, 255), 0);
        EXPECT_EQ(PixelAt(s, 0, 0), cleared) << format;
    }
}

TEST_F(SurfaceFadeTest, FadeTowardWhiteAtFullLevel) {
    // Bytes reach the colour; 16-bit channels (C * 255 + c) >> 8 from black: one short.
    const std::pair<SurfaceFormat, uint32_t> cases[] = {
        {kSurfaceFormat555, 30u << 10 | 30u << 5 | 30u},
        {kSurfaceFormat565, 30u << 11 | 62u << 5 | 30u},
        {kSurfaceFormat888, 0xFFFFFF},
        {kSurfaceFormat8888, 0xFFFFFF},
    };
    for (const auto& [format, expected] : cases) {
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(3, 2, kSurfaceSystemMemory, format), 0);
        // The surface is not filled first, so the expected values rest on Create giving zeroed
        // pixels. A 5-bit channel ends at 31 * 255 = 7905, >> 8 = 30, and the 6-bit green at 63 *
        // 255 = 16065, >> 8 = 62.
        ASSERT_EQ(s.FadeToColor(255, 255, 255, 255), 0);
        EXPECT_EQ(PixelAt(s, 2, 1), expected) << format;
    }
}

TEST_F(SurfaceFadeTest, FadeRectClipsAndRefusesWhatLiesOutside) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    // Columns and rows 6 to 15 are asked for but only 6 and 7 exist, so a 2 x 2 corner turns red
    // and column 5 stays black.
    ASSERT_EQ(s.FadeRectToColor(6, 6, 10, 10, 255, 255, 0, 0), 0);
    EXPECT_EQ(PixelAt(s, 7, 7), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 5, 7), 0u);
    // x = 8 equals the width, so clipping leaves no column and the result is 1, the same as for
    // the released surface below.
    EXPECT_EQ(s.FadeRectToColor(8, 0, 4, 4, 255, 255, 0, 0), 1);
    s.Release();
    EXPECT_EQ(s.FadeToColor(128, 0, 0, 0), 1);
}

TEST_F(SurfaceFadeTest, NegativeTwiceRestoresAndKeepsSpareBitsZero) {
    std::mt19937 random(4);
    for (const SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface s;
        MakeRandom(s, format, random);
        const std::vector<uint8_t> before = Bytes(s);
        const uint32_t first = PixelAt(s, 0, 0);
        s.Negative();
        // A complement that also flipped the spare bits would still be undone by a second pass, so
        // the value after one pass is checked by itself. A 555 pixel of 0 must become 0x7FFF, not
        // 0xFFFF.
        const uint32_t negated = PixelAt(s, 0, 0);
        if (format == kSurfaceFormat555) {
            EXPECT_EQ(negated, ~first & 0x7FFF);
        } else if (format == kSurfaceFormat8888) {
            EXPECT_EQ(negated, ~first & 0xFFFFFF);
        }
        s.Negative();
        EXPECT_EQ(Bytes(s), before) << format;
    }
    CDirectDrawSurface released;
    released.Negative();  // nothing to invert, nothing read
}

TEST_F(SurfaceFadeTest, NoiseSequenceFromTheFirstStateAndTheOddPixel) {
    // The noise state is shared between surfaces, so a test that expects given greys has to set it
    // first.
    graphics::SetNoiseState(1);
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(5, 2, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    s.Clear(1, 2, 3);
    // One step of the state gives one grey to two neighbouring pixels, so a row of 5 takes two
    // steps. The grey is bits 16 to 23 of the state: 0x41C67EA6 gives 0xC6.
    ASSERT_EQ(s.Noise(0, 0, 5, 2), 0);
    EXPECT_EQ(PixelAt(s, 0, 0), 0xC6C6C6u);  // state 0x41C67EA6
    EXPECT_EQ(PixelAt(s, 1, 0), 0xC6C6C6u);
    EXPECT_EQ(PixelAt(s, 2, 0), 0x7E7E7Eu);  // grey 126
    EXPECT_EQ(PixelAt(s, 4, 0), 0x010203u);  // the fifth pixel of each row is left
    EXPECT_EQ(PixelAt(s, 4, 1), 0x010203u);
    // The state runs on from row to row and from call to call.
    const uint32_t row_two = PixelAt(s, 0, 1);
    graphics::SetNoiseState(1);
    CDirectDrawSurface t;
    ASSERT_EQ(t.Create(2, 1, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    // Row 0 of s used two steps, so its second row opens with the third. Each call here takes one
    // step and overwrites the same pair, so the third call leaves that same grey.
    for (int call = 0; call < 3; ++call) {
        ASSERT_EQ(t.Noise(0, 0, 2, 1), 0);
    }
    EXPECT_EQ(PixelAt(t, 0, 0), row_two);
}

TEST_F(SurfaceFadeTest, NoiseGreyInEachFormatAndClipping) {
    const std::pair<SurfaceFormat, uint32_t> cases[] = {
        {kSurfaceFormat555, 24u << 10 | 24u << 5 | 24u},  // 198 >> 3
        {kSurfaceFormat565, 24u << 11 | 49u << 5 | 24u},  // 198 >> 2 for green
        {kSurfaceFormat888, 0xC6C6C6},
        {kSurfaceFormat8888, 0xC6C6C6},
    };
    for (const auto& [format, expected] : cases) {
        graphics::SetNoiseState(1);
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, format), 0);
        ASSERT_EQ(s.Noise(-2, 1, 4, 10), 0);  // clipped to two columns, three rows
        // The first visible pixel shows the first grey, 198, so the two columns cut off at the
        // left take no step. Had they taken one, the grey here would come from 126.
        EXPECT_EQ(PixelAt(s, 0, 1), expected) << format;
        EXPECT_EQ(PixelAt(s, 2, 1), 0u) << format;
        EXPECT_EQ(PixelAt(s, 0, 0), 0u) << format;
    }
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    const uint32_t state = graphics::GetNoiseState();
    // A rectangle wholly outside counts as success here, whereas FadeRectToColor answers 1 for it.
    EXPECT_EQ(s.Noise(10, 10, 4, 4), 0);  // nothing left
    EXPECT_EQ(s.Noise(0, 0, 1, 4), 0);    // no whole pair: no step
    EXPECT_EQ(graphics::GetNoiseState(), state);
    s.Release();
    EXPECT_EQ(s.Noise(0, 0, 4, 4), 1);
}

TEST_F(SurfaceFadeTest, BltScreenLightensAndSkipsPureGreen) {
    struct Case {
        SurfaceFormat format;
        uint32_t white, green, red, lightened;  // white over black
    };
    const Case cases[] = {
        {kSurfaceFormat555, 0x7FFF, 0x03E0, 0x7C00, 30u << 10 | 30u << 5 | 30u},
        {kSurfaceFormat565, 0xFFFF, 0x07E0, 0xF800, 30u << 11 | 62u << 5 | 30u},
        {kSurfaceFormat888, 0xFFFFFF, 0x00FF00, 0xFF0000, 0xFEFEFE},
        {kSurfaceFormat8888, 0xFFFFFF, 0x00FF00, 0xFF0000, 0xFEFEFE},
    };
    for (const Case& c : cases) {
        CDirectDrawSurface target, source;
        ASSERT_EQ(target.Create(4, 1, kSurfaceSystemMemory, c.format), 0);
        ASSERT_EQ(source.Create(4, 1, kSurfaceSystemMemory, c.format), 0);
        SetPixel(source, 0, 0, c.white);
        SetPixel(source, 1, 0, c.green);
        SetPixel(source, 2, 0, c.red);
        // pixel 3 black
        SetPixel(target, 3, 0, c.red);
        // Apart from pixel 3 the target is still black from its creation. Black over red must give
        // back exactly red, and pure green over black must leave 0; for red over black just a
        // change is asserted.
        ASSERT_EQ(target.BltScreen(0, 0, 4, 1, &source, 0, 0), 0);
        EXPECT_EQ(PixelAt(target, 0, 0), c.lightened) << c.format;
        EXPECT_EQ(PixelAt(target, 1, 0), 0u) << c.format;
        EXPECT_NE(PixelAt(target, 2, 0), 0u) << c.format;
        EXPECT_EQ(PixelAt(target, 3, 0), c.red) << c.format;
    }
}

TEST_F(SurfaceFadeTest, BltScreenResults) {
    CDirectDrawSurface target, source, other, released;
    ASSERT_EQ(target.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    ASSERT_EQ(source.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    ASSERT_EQ(other.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat565), 0);
    // The results tell the refusals apart: 3 when the area starts past the target's edge, 2 when
    // the source has another format or was never created, 1 when the target itself was never
    // created.
    EXPECT_EQ(target.BltScreen(4, 0, 4, 4, &source, 0, 0), 3);
    EXPECT_EQ(target.BltScreen(0, 0, 4, 4, &other, 0, 0), 2);
    EXPECT_EQ(target.BltScreen(0, 0, 4, 4, &released, 0, 0), 2);
    EXPECT_EQ(released.BltScreen(0, 0, 4, 4, &source, 0, 0), 1);
}

}  // namespace
