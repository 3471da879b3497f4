// The sample game's sprite animation played through the application's file loader, and a
// picture of the blends, the zoom and the rotation drawn with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/effect_tables.h"

namespace {

class SampleSpriteTest : public testing_support::GameScenario {
  protected:
    void SetUp() override {
        StartUp();
        BuildBlendTables();
        GetEffectTables().Build(16, 16);
    }

    // The pixel's colour as 0xRRGGBB, whatever the surface's format (format 0: its picture).
    static uint32_t PixelAt(CDirectDrawSurface& s, int x, int y) {
        if (s.GetPixelFormat() == kSurfaceFormatNone) {
            const uint8_t* p = s.GetPixelPtr(x, y);
            return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
        uint32_t v = 0;
        const int bytes = graphics::BytesPerPixel(s.GetPixelFormat());
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * bytes, static_cast<size_t>(bytes));
        uint8_t r = 0, g = 0, b = 0;
        graphics::WithSurfaceFormat(s.GetPixelFormat(), [&](auto traits) {
            decltype(traits)::Unpack(static_cast<typename decltype(traits)::Pixel>(v), r, g, b);
        });
        return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    }

    testing_support::ScopedEnv use_sample_{"SORVELT_INSTALL_FILE",
                                           SORVELT_BINARY_DIR "/sample/install.ini"};
};

TEST_F(SampleSpriteTest, SparkleTwinklesThroughItsFramesAndLightens) {
    CSpriteAnime& anime = app_.GetSpriteAnime();
    SSpriteAnime record{};
    CDirectDrawSurface sheet, screen;
    ASSERT_EQ(anime.Load(record, &sheet, "sparkle.dat"), 1);
    ASSERT_EQ(record.active, 1);
    EXPECT_EQ(sheet.GetWidth(), 128);
    // The display's format, 0 in tests: the sprite draws through the pictures' twins.
    ASSERT_EQ(screen.Create(32, 32, kSurfaceSystemMemory, sheet.GetPixelFormat()), 0);
    // Frames last 4, 2, 2, 4, 2 and 2 ticks, then the first comes back.
    const int expected[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 0};
    for (const int frame : expected) {
        EXPECT_EQ(record.frame, frame);
        screen.Clear(0, 0, 40);
        ASSERT_EQ(anime.Draw(record, &screen, 0, 0, 1), 1);
    }
    // Over dark blue the star lightens the centre; the black around it leaves the corner.
    screen.Clear(0, 0, 40);
    anime.Draw(record, &screen, 0, 0, 0);
    EXPECT_EQ(PixelAt(screen, 0, 0), 0x000028u);
    EXPECT_GT(PixelAt(screen, 16, 16) >> 16, 150u);
    anime.Clear(record, &sheet);
}

// Draws one picture of what these operations do and, when SORVELT_BLEND_PICTURE names a
// file, writes it there as a BMP dump to look at.
TEST_F(SampleSpriteTest, PictureOfBlendsZoomAndRotation) {
    CSpriteAnime& anime = app_.GetSpriteAnime();
    SSpriteAnime record{};
    CDirectDrawSurface sheet, canvas, left, right;
    ASSERT_EQ(anime.Load(record, &sheet, "sparkle.dat"), 1);
    // The picture is drawn in the display's usual format; the sheet comes in the test
    // display's (format 0, its picture part).
    const SurfaceFormat format = kSurfaceFormat8888;
    CDirectDrawSurface star;
    ASSERT_EQ(star.Create(sheet.GetWidth(), sheet.GetHeight(), kSurfaceSystemMemory, format), 0);
    star.CopyFromDIB(sheet);
    star.GetAlphaMap().Fill(255);
    for (CDirectDrawSurface* s : {&canvas, &left, &right}) {
        ASSERT_EQ(s->Create(256, 128, kSurfaceSystemMemory, format), 0);
    }
    left.Clear(200, 40, 40);
    right.Clear(40, 60, 200);
    for (int x = 0; x < 256; x += 32) {
        right.FillRect(x, 0, 16, 128, 240, 220, 90);
    }
    // Top left: the cross-fade halfway; top right: the mask blend along a ramp.
    SurfaceRect out;
    canvas.CrossFade(&out, &left, 0, 0, 128, 64, &right, 0, 0, 128);
    CAlphaMap ramp;
    ramp.Create(256, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            ramp.GetRow(y)[x] = static_cast<uint8_t>(x);
        }
    }
    CDirectDrawSurface masked;
    masked.Create(256, 128, kSurfaceSystemMemory, format);
    masked.MaskBlend(&left, &right, &ramp);
    canvas.Blt(128, 0, 128, 64, &masked, 128, 0, 0);
    // Bottom: a fade toward black, noise, the star zoomed and turned, and rain lines.
    canvas.Blt(0, 64, 256, 64, &right, 0, 64, 0);
    canvas.FadeRectToColor(0, 64, 64, 64, 160, 0, 0, 0);
    EXPECT_EQ(canvas.Noise(64, 64, 32, 64), 0);
    EXPECT_NE(PixelAt(canvas, 70, 70), PixelAt(right, 70, 70)) << format;
    EXPECT_EQ(canvas.ZoomAlphaBltEx(96, 64, &star, 96, 0, 32, 32, 2048, 255, 1), 0);
    canvas.RotateZoomBlt(176, 80, &star, 96, 0, 32, 32, 128, 1024.0f);
    for (int x = 200; x < 256; x += 9) {
        canvas.DrawLine(x, 70, x - 12, 126, 180);
    }
    EXPECT_NE(PixelAt(canvas, 64, 32), PixelAt(left, 64, 32));   // mixed
    EXPECT_GE(PixelAt(canvas, 112 + 16, 64 + 32) & 0xFF, 250u);  // the lightening white centre
    if (const char* path = std::getenv("SORVELT_BLEND_PICTURE")) {
        canvas.SaveBitmap(path);
    }
}

}  // namespace
