#include "graphics/text_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/direct_draw_surface.h"

namespace {

// Draws every cell as a solid block: as wide as the cell (half as wide for one byte) and as
// high as the font's cell, from the origin it is given; records each call.
class BlockRasterizer : public platform::GlyphRasterizer {
  public:
    // The cell is kept as a string of its own because DrawCell gets only a view, whose bytes need
    // not outlive the call.
    struct Call {
        std::string cell;
        platform::LogFontRecord font;
        int x, y;
    };
    // The call is logged before anything can return, so a cell without ink still counts in the
    // tests' call totals.
    platform::PixelRect DrawCell(const platform::LogFontRecord& font, std::string_view cell, int x,
                                 int y, const platform::RasterPlane& plane) override {
        calls.push_back({std::string(cell), font, x, y});
        if (cell == " ") {
            return {};
        }
        // The width follows from the height alone: at height 20 a two-byte cell is 20 wide and a
        // one-byte cell 10. The record's own width plays no part.
        const int w = cell.size() == 2 ? font.height : font.height / 2;
        // Right and bottom are exclusive and cut to the plane, but left and top are taken as
        // given. The origin must therefore not be negative, and x must not exceed the plane's
        // width, or the length given to memset below would be negative.
        const platform::PixelRect b{x, y, std::min(x + w, plane.width),
                                    std::min(y + font.height, plane.height)};
        for (int r = b.top; r < b.bottom; ++r) {
            std::memset(plane.bytes + r * plane.stride + b.left, 1, b.right - b.left);
        }
        return b;
    }
    // In drawing order, so an index into it matches the cell's place in the text when one string
    // was drawn since the last clear.
    std::vector<Call> calls;
};

class TextRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { renderer.Init(nullptr); }

    // Must return void for ASSERT_EQ to compile, and a failure there leaves only this helper, not
    // the test that called it. A surface of kSurfaceFormatNone is not zeroed here; a test that
    // reads its pixels has to clear it first.
    static void MakeSurface(CDirectDrawSurface& s, int w, int h, SurfaceFormat format) {
        ASSERT_EQ(s.Create(w, h, kSurfaceSystemMemory, format), 0);
        if (format != kSurfaceFormatNone) {
            std::memset(s.Lock(), 0, static_cast<size_t>(s.GetPitch()) * h);
        }
    }
    // Copies only the pixel's own bytes into the low end of a zeroed word, which relies on a
    // little-endian machine. A 32-bit pixel is returned with its top byte, so comparing it with
    // 0xFF0000 also demands that the top byte is 0.
    static uint32_t PixelAt(CDirectDrawSurface& s, int x, int y) {
        const SurfaceFormat f = s.GetPixelFormat();
        const int bytes = f == kSurfaceFormatNone ? 3 : graphics::BytesPerPixel(f);
        uint32_t v = 0;
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * bytes, static_cast<size_t>(bytes));
        return v;
    }

    // Declared before the renderer because members are built in order of declaration: the
    // renderer's initializer needs a finished rasterizer, which is also destroyed after it.
    BlockRasterizer rasterizer;
    CTextRenderer renderer{rasterizer};
};

TEST_F(TextRendererTest, StartsWithTheDefaults) {
    EXPECT_STREQ(renderer.GetFace(), "ＭＳ ゴシック");
    EXPECT_EQ(renderer.GetWeight(), 400);
    EXPECT_EQ(renderer.GetEscapement(), 0);
    // Since SetColor cuts each part to 0..255, the sum can reach 765 only when all three are 255.
    EXPECT_EQ(renderer.GetRed() + renderer.GetGreen() + renderer.GetBlue(), 3 * 255);
    EXPECT_EQ(renderer.GetPitch(), 20);
    EXPECT_EQ(renderer.GetHeight(), 20);
    EXPECT_EQ(renderer.GetMode(), 0);
}

TEST_F(TextRendererTest, SettersKeepTheirRanges) {
    EXPECT_TRUE(renderer.SetColor(-5, 300, 128));
    EXPECT_EQ(renderer.GetRed(), 0);
    EXPECT_EQ(renderer.GetGreen(), 255);
    EXPECT_EQ(renderer.GetBlue(), 128);

    // The two sizes are treated separately: a negative pitch becomes 0 while the height beside it
    // is kept.
    EXPECT_TRUE(renderer.SetSize(-3, 12));
    EXPECT_EQ(renderer.GetPitch(), 0);
    EXPECT_EQ(renderer.GetHeight(), 12);

    // Weights are set in steps of a hundred and cut to 0..10 first, so 4 gives 400 and 15 gives
    // 1000, the same as 10.
    const std::pair<int, int> weights[] = {{-5, 0}, {0, 0}, {4, 400}, {10, 1000}, {15, 1000}};
    for (const auto& [n, weight] : weights) {
        EXPECT_TRUE(renderer.SetWeight(n));
        EXPECT_EQ(renderer.GetWeight(), weight) << n;
    }

    // Degrees go in and tenths of a degree come out. A negative angle keeps its sign and is not
    // turned into 315 degrees.
    EXPECT_TRUE(renderer.SetAngle(270));
    EXPECT_EQ(renderer.GetEscapement(), 2700);
    EXPECT_TRUE(renderer.SetAngle(-45));
    EXPECT_EQ(renderer.GetEscapement(), -450);

    EXPECT_TRUE(renderer.SetPos(-4, 7));
    EXPECT_EQ(renderer.GetX(), -4);
    EXPECT_EQ(renderer.GetY(), 7);

    // A refused mode must leave the previous one in force, which is why 4 is still read back after
    // 6 and -1.
    EXPECT_TRUE(renderer.SetMode(4));
    EXPECT_FALSE(renderer.SetMode(6));
    EXPECT_FALSE(renderer.SetMode(-1));
    EXPECT_EQ(renderer.GetMode(), 4);
    EXPECT_TRUE(renderer.SetMode(1));
    EXPECT_EQ(renderer.GetMode(), 1);
}

TEST_F(TextRendererTest, TheFontRequestCarriesTheSettings) {
    renderer.SetSize(22, 26);
    renderer.SetWeight(7);
    renderer.SetAngle(270);
    renderer.SetFace("ＭＳ 明朝");
    platform::LogFontRecord font;
    // A value the renderer has to overwrite: the request must carry width 0, which lets the font
    // mapper choose the width from the height. The pitch of 22 does not reach the font.
    font.width = 99;
    EXPECT_TRUE(renderer.PrepareFont(font));
    EXPECT_EQ(font.height, 26);
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.escapement, 2700);
    EXPECT_EQ(font.orientation, 0);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.char_set, platform::kDefaultCharSet);
    EXPECT_EQ(font.clip_precision, 0x90);
    EXPECT_STREQ(font.face_name, "ＭＳ 明朝");
}

TEST_F(TextRendererTest, LongFaceNamesAreCutAtACharacter) {
    std::string name;
    for (int i = 0; i < 200; ++i) {
        name += "あ";  // 400 bytes
    }
    renderer.SetFace(name.c_str());
    // The renderer's own copy has a longer limit than the font record: 258 bytes are 129 whole
    // characters, of which the record below takes only the first 15.
    EXPECT_EQ(std::strlen(renderer.GetFace()), 258u);
    platform::LogFontRecord font;
    renderer.PrepareFont(font);
    // 31 bytes would split a character: 15 characters are kept.
    EXPECT_EQ(std::strlen(font.face_name), 30u);
    // The length alone would not show that the kept bytes are the front of the name.
    EXPECT_EQ(name.compare(0, 30, font.face_name), 0);
}

// Plain cells land at their cells' x; a pixel at each cell's corner shows where.
TEST_F(TextRendererTest, CellsAdvanceByThePitchOrHalfOfIt) {
    struct Case {
        const char* text;
        int pitch;
        std::vector<int> xs;
    };
    // A lead byte with nothing but the terminator after it must be taken as a one-byte cell;
    // pairing it with the terminator would carry the scan past the end of the text.
    const char lone_lead[] = {'a', '\x82', '\0'};
    // A two-byte cell advances by the pitch, a one-byte cell by half of it rounded down. With
    // pitch 20, "aあb" starts at 100, then 100 + 10 = 110, then 110 + 20 = 130; with pitch 21 the
    // half is 10, so "abc" gives 100, 110, 120.
    const Case cases[] = {
        {"aあb", 20, {100, 110, 130}},
        {"ああ", 21, {100, 121}},
        {"abc", 21, {100, 110, 120}},
        {lone_lead, 20, {100, 110}},
    };
    for (const Case& c : cases) {
        rasterizer.calls.clear();
        CDirectDrawSurface surface;
        MakeSurface(surface, 200, 40, kSurfaceFormat8888);
        // Height 4 makes the blocks 4 or 2 pixels wide, less than any advance used here, so the
        // pixel just left of each cell stays 0 and marks where the cell begins.
        renderer.SetSize(c.pitch, 4);
        renderer.SetPos(100, 5);
        renderer.SetColor(255, 0, 0);
        EXPECT_TRUE(renderer.DrawString(&surface, c.text));
        ASSERT_EQ(rasterizer.calls.size(), c.xs.size()) << c.text;
        for (int x : c.xs) {
            EXPECT_EQ(PixelAt(surface, x, 5), 0xFF0000u) << c.text << " cell at " << x;
            EXPECT_EQ(PixelAt(surface, x - 1, 5), 0u);
        }
        EXPECT_EQ(renderer.GetX(), 100);
        EXPECT_EQ(renderer.GetY(), 5);
    }
    // The log still holds the last case, whose final cell is the lone lead byte.
    EXPECT_EQ(rasterizer.calls.back().cell, "\x82");
}

TEST_F(TextRendererTest, ALongTextDrawsItsFirst1024Characters) {
    const std::string text(3000, 'a');
    CDirectDrawSurface surface;
    MakeSurface(surface, 64, 32, kSurfaceFormat565);
    // With pitch 0 the cells do not move along, so the surface's right edge cannot be what ends
    // the drawing at 1024.
    renderer.SetSize(0, 8);
    EXPECT_TRUE(renderer.DrawString(&surface, text.c_str()));
    EXPECT_EQ(rasterizer.calls.size(), 1024u);
}

TEST_F(TextRendererTest, ModesOneAndFiveDrawNothing) {
    CDirectDrawSurface surface;
    MakeSurface(surface, 100, 40, kSurfaceFormat888);
    for (int mode : {1, 5}) {
        renderer.SetMode(mode);
        renderer.SetSize(20, 30);
        // The result is true although nothing reaches the rasterizer, so a true return does not
        // mean that text was drawn.
        EXPECT_TRUE(renderer.DrawString(&surface, "あ"));
        EXPECT_TRUE(rasterizer.calls.empty());
    }
}

TEST_F(TextRendererTest, EachStyleRastersAtItsScaleAndMargin) {
    struct Case {
        int mode;
        int escapement;
        int font_height, origin_x, origin_y;
    };
    // At single scale the margin is 4, and the doubled styles have 8. At 270 degrees the origin
    // moves right by the cell's height: 4 + 20 = 24, or 48 when doubled.
    const Case cases[] = {
        {0, 0, 20, 4, 4},     {2, 0, 40, 8, 8},     {3, 0, 20, 4, 4},     {4, 0, 40, 8, 8},
        {0, 2700, 20, 24, 4}, {2, 2700, 40, 48, 8}, {4, 2700, 40, 48, 8},
    };
    for (const Case& c : cases) {
        for (bool alpha : {false, true}) {
            rasterizer.calls.clear();
            CDirectDrawSurface surface;
            MakeSurface(surface, 100, 40, kSurfaceFormat8888);
            renderer.SetMode(c.mode);
            // Height 20 is above the 12 pixels up to which the alpha routines draw plain, so each
            // style shows its own scale.
            renderer.SetSize(20, 20);
            renderer.SetAngle(c.escapement / 10);
            renderer.SetPos(1, 1);
            alpha ? renderer.DrawStringAlpha(&surface, "あ") : renderer.DrawString(&surface, "あ");
            ASSERT_EQ(rasterizer.calls.size(), 1u);
            const auto& call = rasterizer.calls[0];
            // The alpha plane's outlined style works at double size.
            const bool doubled = c.mode != 0 && !(c.mode == 3 && !alpha);
            EXPECT_EQ(call.font.height, doubled ? 40 : 20) << c.mode << " " << alpha;
            // Mode 3 is listed with its single-scale origin because only its alpha form is
            // doubled: 4 + 4 = 8. Modes 2 and 4 already list doubled origins.
            EXPECT_EQ(call.x, doubled ? c.origin_x + (c.mode == 3 ? (c.escapement ? 24 : 4) : 0)
                                      : c.origin_x)
                << c.mode << " " << alpha;
            EXPECT_EQ(call.font.escapement, c.escapement);
        }
    }
}

TEST_F(TextRendererTest, DrawStringAlphaRefusesAFirstCellOutsideTheSurface) {
    CDirectDrawSurface surface;
    MakeSurface(surface, 800, 600, kSurfaceFormat8888);
    renderer.SetSize(20, 20);
    renderer.SetColor(1, 2, 3);
    struct Case {
        int x, y;
        bool drawn;
    };
    // The cell must end short of the last edge: 779 + 20 = 799 passes on a width of 800, while 780
    // + 20 = 800 is refused. The whole pitch counts even though "a" advances by only 10.
    const Case cases[] = {{779, 0, true}, {780, 0, false}, {0, 579, true}, {0, 580, false},
                          {-1, 0, false}, {0, -1, false},  {0, 0, true}};
    for (const Case& c : cases) {
        rasterizer.calls.clear();
        renderer.SetPos(c.x, c.y);
        EXPECT_EQ(renderer.DrawStringAlpha(&surface, "ab"), c.drawn) << c.x << "," << c.y;
        EXPECT_EQ(rasterizer.calls.size(), c.drawn ? 2u : 0u);
        EXPECT_EQ(renderer.GetX(), c.x);
        EXPECT_EQ(renderer.GetY(), c.y);
        EXPECT_EQ(renderer.GetBlue(), 3);
    }
    // Only the first cell is tested: later cells may run past the edge.
    renderer.SetPos(770, 0);
    // The first cell ends at 790, so the draw is accepted, and the second spans 790 to 810 across
    // the edge.
    EXPECT_TRUE(renderer.DrawStringAlpha(&surface, "ああ"));
    renderer.SetPos(0, 0);
    EXPECT_TRUE(renderer.DrawStringAlpha(&surface, ""));
    // The position is tested even when there is no cell to draw.
    renderer.SetPos(800, 0);
    EXPECT_FALSE(renderer.DrawStringAlpha(&surface, ""));
}

TEST_F(TextRendererTest, DrawStringAlphaNeedsAnAlphaPlaneOfTheSurfacesSize) {
    CDirectDrawSurface surface;
    MakeSurface(surface, 100, 40, kSurfaceFormat8888);
    // Only the alpha plane goes; the pixels remain, so the refusal must come from the plane and
    // before any cell is rastered.
    surface.GetAlphaMap().Destroy();
    EXPECT_FALSE(renderer.DrawStringAlpha(&surface, "a"));
    EXPECT_TRUE(rasterizer.calls.empty());
}

// Text of 12 pixels or less is drawn plain by the alpha routines whatever the style; plain
// text has only opaque and untouched alpha, outlined smooth text has soft edges.
TEST_F(TextRendererTest, SmallAlphaTextIsDrawnPlain) {
    struct Case {
        int mode, height;
        bool plain;
    };
    // The limit includes 12: mode 4 is plain at 12 and outlined at 13, where the font is rastered
    // at 26. Mode 1 does draw here, unlike in DrawString, because the small size replaces the
    // style.
    const Case cases[] = {{4, 12, true}, {4, 13, false}, {1, 12, true}, {2, 8, true}};
    for (const Case& c : cases) {
        CDirectDrawSurface surface;
        MakeSurface(surface, 100, 40, kSurfaceFormat8888);
        rasterizer.calls.clear();
        renderer.SetMode(c.mode);
        renderer.SetSize(16, c.height);
        renderer.SetPos(4, 4);
        EXPECT_TRUE(renderer.DrawStringAlpha(&surface, "あ"));
        ASSERT_EQ(rasterizer.calls.size(), 1u);
        EXPECT_EQ(rasterizer.calls[0].font.height, c.plain ? c.height : 2 * c.height);
        bool soft = false;
        const CAlphaMap& alpha = surface.GetAlphaMap();
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 100; ++x) {
                const uint8_t a = alpha.GetRow(y)[x];
                soft |= a != 0 && a != 255;
            }
        }
        EXPECT_EQ(soft, !c.plain) << c.mode << " at " << c.height;
    }
}

TEST_F(TextRendererTest, FormatZeroPicturesTakeTheEightLevelSmoothing) {
    // A solid block: its left column sees cover16 11 but cover8 6.
    for (SurfaceFormat format : {kSurfaceFormatNone, kSurfaceFormat888}) {
        CDirectDrawSurface surface;
        MakeSurface(surface, 60, 30, format);
        // Needed for kSurfaceFormatNone, which MakeSurface leaves uncleared; the edge pixel is a
        // blend with what was there before.
        std::memset(surface.Lock(), 0, static_cast<size_t>(surface.GetPitch()) * 30);
        renderer.SetMode(2);
        renderer.SetSize(10, 10);
        renderer.SetPos(5, 5);
        renderer.SetColor(0, 0, 255);
        renderer.DrawString(&surface, "あ");
        // Five pixels inside a block that starts at 5, so it is fully covered and takes the pure
        // colour in both formats.
        EXPECT_EQ(PixelAt(surface, 10, 10), 0x0000FFu);
        // Over black the blue is scaled by the cover: 255 * 6 / 8 = 191 with eight levels, 255 *
        // 11 / 16 = 175 with sixteen.
        EXPECT_EQ(PixelAt(surface, 5, 10),
                  format == kSurfaceFormatNone ? 255u * 6 / 8 : 255u * 11 / 16)
            << format;
    }
}

TEST_F(TextRendererTest, FontListsTakeTrueTypeShiftJisFacesInArrivalOrder) {
    CTextRenderer lists(rasterizer);  // the newest renderer receives the enumeration
    auto face = [](const char* name, uint8_t char_set) {
        platform::LogFontRecord font;
        font.char_set = char_set;
        std::strncpy(font.face_name, name, sizeof(font.face_name) - 1);
        return font;
    };
    const auto v1 = face("@ＭＳ ゴシック", 128);
    const auto v2 = face("@ＭＳ 明朝", 128);
    // The callback returns 1 for accepted and rejected faces alike, since 0 would end a font
    // enumeration early.
    EXPECT_EQ(EnumFontCallback(&v1, nullptr, platform::kTrueTypeFontType, 0), 1);
    // An extra bit beside the TrueType one must not matter: the type is a set of flags, not a
    // single value.
    EXPECT_EQ(EnumFontCallback(&v2, nullptr, platform::kTrueTypeFontType | 1, 0), 1);
    EXPECT_EQ(lists.GetNormalFontCount(), 0);
    // The leading @ of the face name sends a face to the vertical list; the same name without it
    // goes to the normal list below.
    ASSERT_EQ(lists.GetVerticalFontCount(), 2);
    EXPECT_STREQ(lists.GetVerticalFonts()[0].face_name, "@ＭＳ ゴシック");
    EXPECT_STREQ(lists.GetVerticalFonts()[1].face_name, "@ＭＳ 明朝");

    const auto not_true_type = face("Fixed", 128);
    const auto not_japanese = face("Arial", 0);
    const auto horizontal = face("ＭＳ 明朝", 128);
    EXPECT_EQ(EnumFontCallback(&not_true_type, nullptr, 1, 0), 1);
    EXPECT_EQ(EnumFontCallback(&not_japanese, nullptr, platform::kTrueTypeFontType, 0), 1);
    EXPECT_EQ(EnumFontCallback(&horizontal, nullptr, platform::kTrueTypeFontType, 0), 1);
    ASSERT_EQ(lists.GetNormalFontCount(), 1);
    EXPECT_STREQ(lists.GetNormalFonts()[0].face_name, "ＭＳ 明朝");
    EXPECT_EQ(lists.GetVerticalFontCount(), 2);
}

TEST_F(TextRendererTest, InitListsTheInstalledFacesWithTheirVerticalTwinsAtTheSameIndex) {
    ASSERT_EQ(renderer.GetNormalFontCount(), 2);
    ASSERT_EQ(renderer.GetVerticalFontCount(), 2);
    EXPECT_STREQ(renderer.GetNormalFonts()[0].face_name, "ＭＳ ゴシック");
    EXPECT_STREQ(renderer.GetNormalFonts()[1].face_name, "ＭＳ 明朝");
    for (int i = 0; i < 2; ++i) {
        // The fixture's Init has filled both lists by now. The shared index is what lets a caller
        // go from a face to its vertical form without searching by name.
        EXPECT_EQ(std::string("@") + renderer.GetNormalFonts()[i].face_name,
                  renderer.GetVerticalFonts()[i].face_name);
    }
}

}  // namespace
