// Renders a line of Japanese text with the installed faces in every style, at the message
// size and the ruby size, in horizontal and vertical writing, into a picture that is written
// to the build folder as text_renderer_styles.bmp for a person to look at, and pinned by hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/direct_draw_surface.h"
#include "graphics/text_renderer.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 400;
constexpr const char* kLine = "吾輩は猫である。名前はまだ無い、ｶﾀｶﾅとABCも。";
constexpr const char* kRuby = "わがはい ねこ なまえ";
constexpr const char* kColumn = "「縦書き、ー。」";

uint32_t Background(int x, int y) {
    const uint32_t r = 40 + x * 60 / kWidth;
    const uint32_t g = 70 + y * 80 / kHeight;
    const uint32_t b = 110;
    return r << 16 | g << 8 | b;
}

uint32_t& Pixel(CDirectDrawSurface& s, int x, int y) {
    return *reinterpret_cast<uint32_t*>(s.Lock() + y * s.GetPitch() + x * 4);
}

void DrawLine(CTextRenderer& renderer, CDirectDrawSurface& surface, int y, bool alpha) {
    renderer.SetAngle(0);
    renderer.SetFace("ＭＳ ゴシック");
    renderer.SetWeight(4);
    renderer.SetSize(10, 10);
    renderer.SetColor(255, 255, 160);
    renderer.SetPos(12, y);
    alpha ? renderer.DrawStringAlpha(&surface, kRuby) : renderer.DrawString(&surface, kRuby);
    renderer.SetFace("ＭＳ 明朝");
    renderer.SetWeight(10);
    renderer.SetSize(22, 22);
    renderer.SetColor(255, 255, 255);
    int x = 12;
    for (const char* p = kLine; *p != '\0';) {
        const int bytes = static_cast<uint8_t>(*p) >= 0x80 && (static_cast<uint8_t>(*p) < 0xA0 ||
                                                               static_cast<uint8_t>(*p) >= 0xE0)
                              ? 2
                              : 1;
        const std::string cell(p, static_cast<size_t>(bytes));
        renderer.SetPos(x, y + 12);
        alpha ? renderer.DrawStringAlpha(&surface, cell.c_str())
              : renderer.DrawString(&surface, cell.c_str());
        x += bytes == 2 ? 22 : 11;
        p += bytes;
    }
}

void DrawColumn(CTextRenderer& renderer, CDirectDrawSurface& surface, int x, bool alpha) {
    renderer.SetFace("@ＭＳ 明朝");
    renderer.SetAngle(270);
    renderer.SetSize(22, 22);
    renderer.SetColor(255, 255, 255);
    int y = 12;
    for (const char* p = kColumn; *p != '\0'; p += 2, y += 22) {
        const std::string cell(p, 2);
        renderer.SetPos(x, y);
        alpha ? renderer.DrawStringAlpha(&surface, cell.c_str())
              : renderer.DrawString(&surface, cell.c_str());
    }
}

TEST(TextRendererPictureTest, EveryStyleAtMessageAndRubySizeWithTheInstalledFaces) {
    CTextRenderer renderer;
    renderer.Init(nullptr);
    CDirectDrawSurface picture;
    ASSERT_EQ(picture.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Pixel(picture, x, y) = Background(x, y);
        }
    }
    // Top half: the colour-only styles straight onto the picture.
    const int modes[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        renderer.SetMode(modes[i]);
        DrawLine(renderer, picture, 8 + 46 * i, false);
        DrawColumn(renderer, picture, kWidth - 130 + 28 * i, false);
    }
    // Bottom half: the alpha-plane styles into a transparent layer, laid over the picture.
    CDirectDrawSurface layer;
    ASSERT_EQ(layer.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    std::memset(layer.Lock(), 0, static_cast<size_t>(layer.GetPitch()) * kHeight);
    layer.GetAlphaMap().Fill(0);
    for (int i = 0; i < 4; ++i) {
        renderer.SetMode(modes[i]);
        DrawLine(renderer, layer, 200 + 46 * i, true);
    }
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* alpha = layer.GetAlphaMap().GetRow(y);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = alpha[x];
            const uint32_t text = Pixel(layer, x, y);
            uint32_t& out = Pixel(picture, x, y);
            uint32_t mixed = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t t = text >> shift & 0xFF;
                const uint32_t o = out >> shift & 0xFF;
                mixed |= ((t * a + o * (255 - a)) / 255) << shift;
            }
            out = mixed;
            hash = (hash ^ (out & 0xFFFFFF)) * 0x100000001b3ull;
        }
    }
    const std::string path = std::string(SORVELT_BINARY_DIR) + "/text_renderer_styles.bmp";
    EXPECT_EQ(picture.SaveBitmap(path.c_str()), 0);
    // Looked at: eight rows of the line and four columns in the styles' order. Repin only
    // after looking at the picture again.
    EXPECT_EQ(hash, 0xd0d2727ece2fba03ull);
}

}  // namespace
