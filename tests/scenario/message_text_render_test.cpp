// The text engine's drawing: a page rendered into pixels and alpha, in the read colour when
// it was read before, icons zoomed to their cell, and the character-by-character reveal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../graphics/png_fixture.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "script/message_text.h"

namespace {

using testing_support::GameScenario;

class MessageTextRenderTest : public GameScenario {
  protected:
    MessageTextRenderTest() {
        BuildBlendTables();
        // Pictures load in the display's format, the pages' own.
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
    }
    ~MessageTextRenderTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    void SetUp() override {
        // A 44 x 44 opaque red square as an icon.
        graphics_test::PngImage icon;
        icon.width = icon.height = 44;
        icon.colour_type = PNG_COLOR_TYPE_RGBA;
        for (int i = 0; i < 44 * 44; ++i) {
            icon.rows.insert(icon.rows.end(), {255, 0, 0, 255});
        }
        const std::vector<uint8_t> png = graphics_test::WritePng(icon);
        AddFile(core::kPictureArchive, "red.png", std::string(png.begin(), png.end()));
        AddFile(core::kDataArchive, "iconlist.csv",
                "no,name,file\r\n0,red,red.png\r\n1,lost,missing.png\r\n");
        Install();
        text_.Init();
        ASSERT_EQ(page_.Create(400, 120, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        ASSERT_EQ(target_.Create(400, 120, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    }

    uint32_t Pixel(CDirectDrawSurface& s, int x, int y) {
        uint32_t v;
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * 4, 4);
        return v & 0xFFFFFF;
    }
    int Alpha(CDirectDrawSurface& s, int x, int y) { return s.GetAlphaMap().GetRow(y)[x]; }
    // Pixels of a rectangle that show exactly one colour.
    int CountColour(CDirectDrawSurface& s, int x0, int y0, int w, int h, uint32_t colour) {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                count += Pixel(s, x, y) == colour;
            }
        }
        return count;
    }
    int AlphaSum(CDirectDrawSurface& s, int x0, int y0, int w, int h) {
        int sum = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                sum += Alpha(s, x, y);
            }
        }
        return sum;
    }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
    CMessageText& text_ = app_.GetMessageText();
    std::unique_ptr<SMessageLayout> layout_ = std::make_unique<SMessageLayout>();
    CDirectDrawSurface page_;
    CDirectDrawSurface target_;
};

TEST_F(MessageTextRenderTest, APageReadBeforeIsDrawnInTheReadColour) {
    text_.SetColor(255, 0, 0);
    text_.AddText(*layout_, "あ", kMaxCells);
    text_.SetColor(0, 0, 255);
    text_.AddText(*layout_, "い", kMaxCells);
    struct Case {
        int read;
        uint32_t first, second;
    };
    for (const Case& c : {Case{0, 0xFF0000, 0x0000FF}, Case{1, 0x00FFFF, 0x00FFFF}}) {
        ASSERT_EQ(text_.RenderPage(*layout_, &page_, c.read, 1), 1);
        // The cells stand at (0, 14) and (22, 14), 22 pixels a side.
        EXPECT_GT(CountColour(page_, 0, 14, 22, 22, c.first), 10) << c.read;
        EXPECT_GT(CountColour(page_, 22, 14, 22, 22, c.second), 10) << c.read;
        EXPECT_EQ(CountColour(page_, 0, 14, 44, 22, c.read ? 0xFF0000 : 0x00FFFF), 0) << c.read;
        EXPECT_GT(AlphaSum(page_, 0, 14, 22, 22), 0);
    }
    // The outline reaches one pixel beyond the character on each side; the back log's
    // rendering has none.
    ASSERT_EQ(text_.RenderForBacklog(*layout_, &target_, 0, 0, 0, 1), 1);
    EXPECT_LT(AlphaSum(target_, 0, 0, 400, 120), AlphaSum(page_, 0, 0, 400, 120));
    CDirectDrawSurface empty;
    EXPECT_EQ(text_.RenderPage(*layout_, &empty, 0, 1), 0);
}

TEST_F(MessageTextRenderTest, IconsFillTheirCellAndAPictureThatFailedIsSkipped) {
    text_.AddText(*layout_, "あ", kMaxCells);
    text_.AddIcon(*layout_, "red");
    text_.AddIcon(*layout_, "lost");
    text_.AddIcon(*layout_, "unknown");
    ASSERT_EQ(text_.RenderPage(*layout_, &page_, 0, 1), 1);
    EXPECT_EQ(layout_->cells[1].x, 22);
    // Zoomed to the cell size: 22 x 22 at (22, 14).
    EXPECT_EQ(CountColour(page_, 22, 14, 22, 22, 0xFF0000), 22 * 22);
    EXPECT_EQ(Alpha(page_, 22 + 21, 14 + 21), 255);
    EXPECT_EQ(Alpha(page_, 22 + 22 + 1, 14 + 1), 0);
    EXPECT_EQ(AlphaSum(page_, 44, 0, 356, 120), 0);
}

TEST_F(MessageTextRenderTest, ACharacterFadesInOverNineFrames) {
    // A page of a white square with full alpha where the cell stands.
    text_.AddText(*layout_, "あ", kMaxCells);
    page_.Clear(0, 0, 0);
    page_.GetAlphaMap().Fill(0);
    page_.FillRect(0, 14, 22, 22, 255, 255, 255);
    page_.GetAlphaMap().FillRect(0, 14, 22, 22, 255);
    text_.SetCellFade(*layout_, 0, 1);
    const int levels[] = {51, 76, 102, 127, 153, 178, 204, 229, 255, 255, 255};
    for (int frame = 0; frame < 11; ++frame) {
        target_.Clear(0, 0, 0);
        text_.DrawReveal(*layout_, &target_, 100, 20, &page_, 255);
        const int shown = static_cast<int>(Pixel(target_, 110, 40) & 0xFF);
        EXPECT_NEAR(shown, levels[frame], 1) << frame;
        EXPECT_EQ(layout_->cells[0].fade, frame < 9 ? frame + 2 : 10);
    }
    // Under a window opacity the shown character takes it.
    target_.Clear(0, 0, 0);
    text_.DrawReveal(*layout_, &target_, 100, 20, &page_, 128);
    EXPECT_NEAR(static_cast<int>(Pixel(target_, 110, 40) & 0xFF), 127, 1);
    target_.Clear(0, 0, 0);
    text_.DrawReveal(*layout_, &target_, 100, 20, &page_, 0);
    EXPECT_EQ(Pixel(target_, 110, 40), 0u);
}

}  // namespace
