/*
 * Draws single character cells into small byte planes and checks the pixels and the bounds that
 * DrawCell returns. Cell text is Shift-JIS, so a full-width character is two bytes and a
 * half-width one is a single byte. Most tests draw at (8, 8) in a 112 by 112 plane, leaving a
 * margin where stray pixels would show. Pinned hashes catch any change in the rasters, while the
 * other tests state the rules behind them: cell limits, weight, rotation, caching and clipping.
 */
#include "platform/fonts/font_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Builds a request from the fields the tests vary. Escapement is in tenths of a degree, so 2700 is
// 270 degrees counterclockwise, which is a quarter turn clockwise.
LogFontRecord Font(const char* face, int height, int weight = 400, int escapement = 0) {
    LogFontRecord font;
    font.height = height;
    font.weight = weight;
    font.escapement = escapement;
    font.char_set = kDefaultCharSet;
    // Copies at most one byte less than the array holds, so a longer name is cut and the last byte
    // keeps the value it had.
    std::strncpy(font.face_name, face, sizeof(font.face_name) - 1);
    return font;
}

// A zeroed plane big enough for a turned cell drawn at (margin + height, margin).
struct Plane {
    // Both uses of size here are the parameter; the member is declared after bytes and is not set
    // yet at this point.
    explicit Plane(int size) : bytes(static_cast<size_t>(size) * size), size(size) {}
    // The view borrows the vector's memory, so it must not outlive the plane.
    RasterPlane view() { return {bytes.data(), size, size, size}; }
    // Adds up byte values, so it equals the number of set pixels only where each of those is
    // stored as 1.
    int Count() const {
        int n = 0;
        for (uint8_t b : bytes) {
            n += b;
        }
        return n;
    }
    // FNV-1a over all bytes, zeros included. The result depends on where pixels lie, so changing
    // the plane size or the drawing origin changes the pinned hashes even if the glyph is the
    // same.
    uint64_t Hash() const {
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint8_t b : bytes) {
            h = (h ^ b) * 0x100000001b3ull;
        }
        return h;
    }
    std::vector<uint8_t> bytes;
    int size;
};

class FontRasterizerTest : public ::testing::Test {
  protected:
    // Google Test builds a new fixture per test, so each starts with its own rasterizer and its
    // own count of rasterised glyphs.
    FontRasterizer rasterizer{FontCatalog::Instance()};
};

// The rasters of the installed faces, pinned so that a change of sizing, placement, weight or
// vertical forms shows. A new font or FreeType release may move them; look at the rasters
// (the text renderer's picture test) before repinning.
TEST_F(FontRasterizerTest, RastersOfTheInstalledFacesArePinned) {
    struct Case {
        const char* face;
        const char* cell;
        int height;
        int weight;
        int escapement;
        uint64_t hash;
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", "あ", 22, 400, 0, 0x337202515cbb056eull},
        {"ＭＳ ゴシック", "漢", 44, 1000, 0, 0x2932946a271d56e2ull},
        {"ＭＳ 明朝", "字", 44, 400, 0, 0x8822d0806da44700ull},
        {"ＭＳ ゴシック", "g", 20, 400, 0, 0x2e5f4b5e8972763dull},
        {"@ＭＳ ゴシック", "ー", 44, 400, 2700, 0x094a4da3e3c7fe56ull},
        {"@ＭＳ 明朝", "「", 44, 700, 2700, 0x7d1570613ed15ec1ull},
        {"@ＭＳ ゴシック", "A", 22, 400, 2700, 0x95c307dbc508b4f1ull},
    };
    for (const Case& c : cases) {
        Plane plane(112);
        // A cell turned by 2700 extends left from its origin, so the origin moves right by the
        // height: for height 44 it is 52, and the cell covers columns 8 to 51.
        rasterizer.DrawCell(Font(c.face, c.height, c.weight, c.escapement), c.cell,
                            c.escapement == 2700 ? 8 + c.height : 8, 8, plane.view());
        // Reports a blank plane as such, apart from a mere hash mismatch.
        EXPECT_GT(plane.Count(), 0) << c.cell;
        EXPECT_EQ(plane.Hash(), c.hash) << c.face << " " << c.cell << " " << c.height;
    }
}

TEST_F(FontRasterizerTest, GlyphsStayInsideTheirCell) {
    // The cell is ascent plus descent: ascenders, accents and descenders all fit in it.
    const char* cells[] = {"g", "j", "|", "(", "Q", "あ", "ぎ", "漢", "」", "＿"};
    for (int height : {12, 20, 22, 44}) {
        for (const char* cell : cells) {
            Plane plane(112);
            const PixelRect b =
                rasterizer.DrawCell(Font("ＭＳ ゴシック", height), cell, 8, 8, plane.view());
            ASSERT_FALSE(b.empty()) << cell;
            EXPECT_GE(b.top, 8) << cell << " at " << height;
            EXPECT_LE(b.bottom, 8 + height) << cell << " at " << height;
            EXPECT_GE(b.left, 8) << cell << " at " << height;
            // Full-width cells are as wide as the height and half-width ones half of that, with
            // one pixel of slack. At height 20, "g" may reach 19 and "あ" 29.
            EXPECT_LE(b.right, 8 + (std::strlen(cell) == 2 ? height : height / 2) + 1) << cell;
        }
    }
}

TEST_F(FontRasterizerTest, BoundsAreTheSetPixels) {
    Plane plane(112);
    const PixelRect b = rasterizer.DrawCell(Font("ＭＳ ゴシック", 44), "字", 8, 8, plane.view());
    // Left and top start at the plane's size so the first set pixel lowers them. Right and bottom
    // are exclusive, hence the + 1 below.
    int left = plane.size, top = plane.size, right = 0, bottom = 0;
    for (int y = 0; y < plane.size; ++y) {
        for (int x = 0; x < plane.size; ++x) {
            if (plane.bytes[static_cast<size_t>(y) * plane.size + x]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    EXPECT_EQ(b.left, left);
    EXPECT_EQ(b.top, top);
    EXPECT_EQ(b.right, right);
    EXPECT_EQ(b.bottom, bottom);
}

TEST_F(FontRasterizerTest, HeavyWeightsAreEmboldened) {
    Plane regular(112);
    Plane semibold(112);
    Plane medium(112);
    rasterizer.DrawCell(Font("ＭＳ 明朝", 44, 400), "永", 8, 8, regular.view());
    rasterizer.DrawCell(Font("ＭＳ 明朝", 44, 500), "永", 8, 8, medium.view());
    rasterizer.DrawCell(Font("ＭＳ 明朝", 44, 600), "永", 8, 8, semibold.view());
    // Weight 500 still draws exactly as 400; emboldening begins somewhere above it and no later
    // than 600.
    EXPECT_EQ(medium.bytes, regular.bytes);
    // Asks for over a tenth more ink: if regular counted 300, semibold would need at least 331.
    EXPECT_GT(semibold.Count(), regular.Count() * 11 / 10);
}

TEST_F(FontRasterizerTest, VerticalFacesUseVerticalFormsOfFullWidthCharacters) {
    // Turned for vertical writing, the long vowel mark of a vertical face stands as a column.
    Plane vertical(112);
    const PixelRect v =
        rasterizer.DrawCell(Font("@ＭＳ ゴシック", 44, 400, 2700), "ー", 52, 8, vertical.view());
    ASSERT_FALSE(v.empty());
    // At least three times as tall as wide rules out a mark that was left lying down.
    EXPECT_GT(v.bottom - v.top, 3 * (v.right - v.left));
    // The cell lies left of the origin and below it.
    EXPECT_GE(v.left, 8);
    EXPECT_LE(v.right, 52);
    EXPECT_GE(v.top, 8);
    EXPECT_LE(v.bottom, 52);

    // In horizontal writing the same character is a row.
    Plane horizontal(112);
    const PixelRect h =
        rasterizer.DrawCell(Font("ＭＳ ゴシック", 44), "ー", 8, 8, horizontal.view());
    EXPECT_GT(h.right - h.left, 3 * (h.bottom - h.top));
}

TEST_F(FontRasterizerTest, HalfWidthCharactersOfVerticalFacesTurnWithTheCell) {
    Plane upright(112);
    Plane turned(112);
    // The upright drawing is the reference. Its origin is (8, 8), and the turned one uses (30, 8)
    // because 30 is 8 plus the height of 22.
    const PixelRect u = rasterizer.DrawCell(Font("ＭＳ ゴシック", 22), "A", 8, 8, upright.view());
    const PixelRect t =
        rasterizer.DrawCell(Font("@ＭＳ ゴシック", 22, 400, 2700), "A", 30, 8, turned.view());
    // Turned a quarter clockwise about the cell's corner: rows become columns.
    EXPECT_EQ(t.right - t.left, u.bottom - u.top);
    // A pixel dx right and dy down from the upright origin lands dx down and dy left of the turned
    // one. If the upright box starts at (11, 13), the turned box has top 11 and right 25.
    EXPECT_EQ(t.bottom - t.top, u.right - u.left);
    EXPECT_EQ(t.top - 8, u.left - 8);
    EXPECT_EQ(30 - t.right, u.top - 8);
}

TEST_F(FontRasterizerTest, EachGlyphIsRasterisedOnce) {
    Plane plane(112);
    const LogFontRecord font = Font("ＭＳ ゴシック", 22);
    for (int i = 0; i < 3; ++i) {
        rasterizer.DrawCell(font, "猫", 8, 8, plane.view());
        rasterizer.DrawCell(font, "犬", 40, 8, plane.view());
    }
    // Six draws, two distinct characters: repeats come from the cache, and the drawing position is
    // not part of its key.
    EXPECT_EQ(rasterizer.rasterised_count(), 2u);
    // Another size, weight, angle or face is another glyph.
    rasterizer.DrawCell(Font("ＭＳ ゴシック", 23), "猫", 8, 8, plane.view());
    rasterizer.DrawCell(Font("ＭＳ ゴシック", 22, 700), "猫", 8, 8, plane.view());
    rasterizer.DrawCell(Font("ＭＳ ゴシック", 22, 400, 2700), "猫", 40, 8, plane.view());
    rasterizer.DrawCell(Font("@ＭＳ ゴシック", 22), "猫", 8, 8, plane.view());
    rasterizer.DrawCell(Font("ＭＳ 明朝", 22), "猫", 8, 8, plane.view());
    // The two from before plus five new variants, each differing from the first font in one
    // respect.
    EXPECT_EQ(rasterizer.rasterised_count(), 7u);
}

TEST_F(FontRasterizerTest, PixelsOutsideThePlaneAreDropped) {
    Plane whole(112);
    rasterizer.DrawCell(Font("ＭＳ ゴシック", 44), "口", 8, 8, whole.view());
    // The same glyph half off each edge of a small plane.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{-20, 0}, {0, -20}, {10, 0}, {0, 10}}) {
        // 930 bytes: the plane takes the first 900, and the rest keep 0xEE unless a write runs
        // past the end.
        std::vector<uint8_t> bytes(30 * 30 + 30, 0xEE);  // a guard row past the plane's end
        RasterPlane small{bytes.data(), 30, 30, 30};
        std::fill(bytes.begin(), bytes.begin() + 900, 0);
        const PixelRect b = rasterizer.DrawCell(Font("ＭＳ ゴシック", 44), "口", x, y, small);
        for (int py = 0; py < 30; ++py) {
            for (int px = 0; px < 30; ++px) {
                // Maps a small-plane pixel to the reference, where the glyph's origin is at 8.
                // With x = -20, column 0 matches reference column 28; with x = 10 it gives -2,
                // which lies outside and must be 0.
                const int wx = px - x + 8;
                const int wy = py - y + 8;
                const uint8_t want = (wx >= 0 && wx < 112 && wy >= 0 && wy < 112)
                                         ? whole.bytes[static_cast<size_t>(wy) * 112 + wx]
                                         : 0;
                ASSERT_EQ(bytes[static_cast<size_t>(py) * 30 + px], want) << px << "," << py;
            }
        }
        EXPECT_EQ(bytes[900], 0xEE);
        // The returned bounds are clipped to the plane as well, not just the pixels.
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 30);
    }
}

TEST_F(FontRasterizerTest, NothingIsDrawnForCellsWithoutAGlyph) {
    // A Shift-JIS lead byte with no second byte; it must be handled without reading on past the
    // terminator.
    const char lone_lead[] = {'\x82', '\0'};
    // Half-width space, full-width space, the cut-off character and an empty string.
    const char* cells[] = {" ", "\x81\x40", lone_lead, ""};
    for (const char* cell : cells) {
        Plane plane(112);
        EXPECT_TRUE(
            rasterizer.DrawCell(Font("ＭＳ ゴシック", 22), cell, 8, 8, plane.view()).empty());
        EXPECT_EQ(plane.Count(), 0);
    }
    Plane plane(112);
    // A height of 0 draws nothing, even for a character that has a glyph.
    EXPECT_TRUE(rasterizer.DrawCell(Font("ＭＳ ゴシック", 0), "あ", 8, 8, plane.view()).empty());
}

}  // namespace
}  // namespace platform
