#include "platform/fonts/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRIGONOMETRY_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/background_work.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Rasters kept before the cache starts afresh: a page needs a few hundred, and this bounds the
// memory of a long game that meets thousands of characters at several sizes.
constexpr size_t kMaxCachedGlyphs = 8192;

// out[i] |= bytes[i] for n bytes, sixteen at a time; the last sixteen may overlap the ones
// before, which ORs some bytes twice to the same result.
void OrBytes(uint8_t* out, const uint8_t* bytes, int n) {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    constexpr int kStep = sizeof(Bytes16);
    if (n < kStep) {
        for (int i = 0; i < n; ++i) {
            out[i] |= bytes[i];
        }
        return;
    }
    for (int i = 0; i < n; i += kStep) {
        const int at = std::min(i, n - kStep);
        Bytes16 a;
        Bytes16 b;
        std::memcpy(&a, out + at, sizeof a);
        std::memcpy(&b, bytes + at, sizeof b);
        a |= b;
        std::memcpy(out + at, &a, sizeof a);
    }
}

FT_Pos RoundToPixel(FT_Pos v) {
    return (v + 32) & ~FT_Pos{63};
}

// Rotation by `escapement` tenths of a degree, counter-clockwise, in 16.16 fixed point;
// quarter turns are exact so that turned glyphs keep their pixel grid.
FT_Matrix Rotation(int escapement) {
    const int tenths = ((escapement % 3600) + 3600) % 3600;
    FT_Fixed c;
    FT_Fixed s;
    switch (tenths) {
        case 0:
            c = 0x10000, s = 0;
            break;
        case 900:
            c = 0, s = 0x10000;
            break;
        case 1800:
            c = -0x10000, s = 0;
            break;
        case 2700:
            c = 0, s = -0x10000;
            break;
        default: {
            const FT_Angle angle = static_cast<FT_Angle>(tenths) * 0x10000 / 10;
            c = FT_Cos(angle);
            s = FT_Sin(angle);
        }
    }
    return FT_Matrix{c, -s, s, c};
}

FT_Vector Rotate(const FT_Matrix& m, FT_Vector v) {
    return FT_Vector{FT_MulFix(v.x, m.xx) + FT_MulFix(v.y, m.xy),
                     FT_MulFix(v.x, m.yx) + FT_MulFix(v.y, m.yy)};
}

}  // namespace

struct FontRasterizer::Face {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    int em_units = 1000;
    int cell_ascent_units = 880;  // the cell is ascent plus descent in font units
    int cell_units = 1000;
    int em_descent_units = 120;  // of the ideographic em box, for upright vertical forms
    int pixel_size = 0;          // the size the face is set to now
    ~Face() {
        if (shaper != nullptr) {
            hb_font_destroy(shaper);
        }
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

size_t FontRasterizer::GlyphKeyHash::operator()(const GlyphKey& k) const {
    uint64_t h = k.face_and_style;
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.height);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.escapement);
    h = h * 0x9E3779B97F4A7C15ull + k.code;
    return static_cast<size_t>(h ^ (h >> 29));
}

FontRasterizer::FontRasterizer(const FontCatalog& catalog) : catalog_(catalog) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    }
    faces_.resize(catalog_.faces().size());
}

FontRasterizer::~FontRasterizer() {
    faces_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

FontRasterizer::Face* FontRasterizer::OpenFace(size_t index) {
    if (faces_[index]) {
        return faces_[index]->face != nullptr ? faces_[index].get() : nullptr;
    }
    faces_[index] = std::make_unique<Face>();
    Face& f = *faces_[index];
    const InstalledFace& installed = catalog_.faces()[index];
    if (library_ == nullptr ||
        FT_New_Face(library_, installed.file.c_str(), installed.index, &f.face) != 0) {
        f.face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(f.face)) {
        FT_Done_Face(f.face);
        f.face = nullptr;
        return nullptr;
    }
    f.em_units = f.face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        f.cell_ascent_units = os2->usWinAscent;
        f.cell_units = os2->usWinAscent + os2->usWinDescent;
        f.em_descent_units = std::clamp<int>(-os2->sTypoDescender, 0, f.em_units);
    } else {
        f.cell_ascent_units = f.face->ascender;
        f.cell_units = std::max(1, f.face->ascender - f.face->descender);
        f.em_descent_units = std::clamp<int>(-f.face->descender, 0, f.em_units);
    }
    f.shaper = hb_ft_font_create_referenced(f.face);
    return &f;
}

PixelRect FontRasterizer::DrawCell(const LogFontRecord& font, std::string_view cell, int x, int y,
                                   const RasterPlane& plane) {
    PixelRect bounds;
    if (cell.empty() || font.height <= 0) {
        return bounds;
    }
    const FontCatalog::Resolved resolved = catalog_.Resolve(
        std::string_view(font.face_name, strnlen(font.face_name, sizeof(font.face_name))));
    if (resolved.face == nullptr) {
        return bounds;
    }
    const size_t face_index = static_cast<size_t>(resolved.face - catalog_.faces().data());
    const bool bold = font.weight >= 600;
    const uint16_t code = cell.size() >= 2
                              ? static_cast<uint16_t>(static_cast<uint8_t>(cell[0]) << 8 |
                                                      static_cast<uint8_t>(cell[1]))
                              : static_cast<uint8_t>(cell[0]);
    const GlyphKey key{
        static_cast<uint32_t>(face_index << 2 | (resolved.vertical ? 2u : 0u) | (bold ? 1u : 0u)),
        font.height, font.escapement, code};
    const Glyph& glyph = FindGlyph(key, face_index, resolved.vertical, bold);

    // Copy the glyph's rows, dropping what falls outside the plane; the bounds are the
    // glyph's own when nothing is dropped.
    const int left = x + glyph.left;
    const int top = y + glyph.top;
    const int col0 = std::max(0, -left);
    const int col1 = std::min(glyph.width, plane.width - left);
    const int row0 = std::max(0, -top);
    const int row1 = std::min(glyph.rows, plane.height - top);
    if (col0 >= col1 || row0 >= row1) {
        return bounds;
    }
    const bool whole = col0 == 0 && row0 == 0 && col1 == glyph.width && row1 == glyph.rows;
    if (whole) {
        bounds = {left + glyph.ink.left, top + glyph.ink.top, left + glyph.ink.right,
                  top + glyph.ink.bottom};
    } else {
        bounds = {plane.width, plane.height, 0, 0};
    }
    for (int r = row0; r < row1; ++r) {
        const uint8_t* bytes = glyph.bytes.data() + static_cast<size_t>(r) * glyph.width;
        uint8_t* out = plane.bytes + static_cast<ptrdiff_t>(top + r) * plane.stride + left;
        if (whole) {
            OrBytes(out, bytes, glyph.width);
            continue;
        }
        uint8_t any = 0;
        for (int c = col0; c < col1; ++c) {
            out[c] |= bytes[c];
            any |= bytes[c];
        }
        if (any) {
            for (int c = col0; c < col1; ++c) {
                if (bytes[c]) {
                    bounds.left = std::min(bounds.left, left + c);
                    bounds.right = std::max(bounds.right, left + c + 1);
                }
            }
            bounds.top = std::min(bounds.top, top + r);
            bounds.bottom = top + r + 1;
        }
    }
    return bounds.empty() ? PixelRect{} : bounds;
}

const FontRasterizer::Glyph& FontRasterizer::FindGlyph(const GlyphKey& key, size_t face_index,
                                                       bool vertical, bool bold) {
    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        return it->second;
    }
    if (cache_.size() >= kMaxCachedGlyphs) {
        cache_.clear();
    }
    Glyph glyph;
    if (Face* face = OpenFace(face_index)) {
        glyph = Rasterise(*face, vertical, bold, key.height, key.escapement,
                          static_cast<uint16_t>(key.code));
    }
    ++rasterised_;
    return cache_.emplace(key, std::move(glyph)).first->second;
}

FontRasterizer::Glyph FontRasterizer::Rasterise(Face& f, bool vertical, bool bold, int height,
                                                int escapement, uint16_t code) {
    Glyph glyph;
    const char32_t unicode = SjisCharToUnicode(code);
    if (unicode == 0) {
        return glyph;
    }
    // The cell height is the face's ascent plus descent, as the game's text was sized; the em
    // is rounded down so that no glyph reaches out of its cell.
    const int pixel_size = std::max(1, height * f.em_units / f.cell_units);
    if (pixel_size != f.pixel_size) {
        if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
            return glyph;
        }
        f.pixel_size = pixel_size;
        hb_ft_font_changed(f.shaper);
    }
    const bool full_width = code > 0xFF;
    const bool upright = vertical && full_width;
    FT_UInt glyph_index = 0;
    if (upright) {
        // Shaping top to bottom substitutes the vertical forms (brackets, long vowel mark,
        // small kana) that vertical writing needs.
        hb_buffer_t* buffer = hb_buffer_create();
        const uint32_t text = unicode;
        hb_buffer_add_utf32(buffer, &text, 1, 0, 1);
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
        hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
        hb_shape(f.shaper, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        glyph_index = count > 0 ? info[0].codepoint : 0;
        hb_buffer_destroy(buffer);
    } else {
        glyph_index = FT_Get_Char_Index(f.face, unicode);
    }
    if (glyph_index == 0 ||
        FT_Load_Glyph(f.face, glyph_index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
        f.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return glyph;
    }
    FT_GlyphSlot slot = f.face->glyph;
    if (bold) {
        const FT_Pos strength = FT_MulFix(f.face->units_per_EM, f.face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
    }

    // Place the glyph in the cell (y up, origin at the cell's top-left corner), then turn the
    // cell about that corner by the escapement.
    const FT_Pos cell = static_cast<FT_Pos>(height) * 64;
    const FT_Pos ascent = RoundToPixel(cell * f.cell_ascent_units / f.cell_units);
    const FT_Matrix turn = Rotation(escapement);
    FT_Vector offset{0, -ascent};
    if (upright) {
        // A vertical form stands upright once the cell is turned for vertical writing: it is
        // laid on its side here, centred across the cell with its em box at the cell's start.
        const FT_Pos em = static_cast<FT_Pos>(pixel_size) * 64;
        const FT_Pos em_descent = RoundToPixel(em * f.em_descent_units / f.em_units);
        const FT_Matrix quarter = Rotation(900);
        FT_Outline_Transform(&slot->outline, &quarter);
        offset = FT_Vector{em - em_descent, -RoundToPixel((cell + em) / 2)};
    }
    FT_Outline_Transform(&slot->outline, &turn);
    const FT_Vector shift = Rotate(turn, offset);
    FT_Outline_Translate(&slot->outline, shift.x, shift.y);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 ||
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.bytes.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    glyph.ink = {glyph.width, glyph.rows, 0, 0};
    for (int r = 0; r < glyph.rows; ++r) {
        const unsigned char* row =
            bitmap.pitch >= 0
                ? bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch
                : bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - r) * -bitmap.pitch;
        for (int c = 0; c < glyph.width; ++c) {
            if (row[c >> 3] & (0x80 >> (c & 7))) {
                glyph.bytes[static_cast<size_t>(r) * glyph.width + c] = 1;
                glyph.ink.left = std::min(glyph.ink.left, c);
                glyph.ink.right = std::max(glyph.ink.right, c + 1);
                glyph.ink.top = std::min(glyph.ink.top, r);
                glyph.ink.bottom = r + 1;
            }
        }
    }
    if (glyph.ink.empty()) {
        glyph = Glyph{};
    }
    return glyph;
}

namespace {

FontRasterizer& ProcessFontRasterizer() {
    static FontRasterizer rasterizer(FontCatalog::Instance());
    return rasterizer;
}

// The process's rasteriser as text renderers hold it: the installed faces are found (fontconfig
// reads its configuration and its cache) when the first cell is drawn, or beforehand on the
// thread StartFindingFonts starts, never while the program makes its objects.
class ProcessRasterizer final : public GlyphRasterizer {
  public:
    PixelRect DrawCell(const LogFontRecord& font, std::string_view cell, int x, int y,
                       const RasterPlane& plane) override {
        return ProcessFontRasterizer().DrawCell(font, cell, x, y, plane);
    }
};

}  // namespace

GlyphRasterizer& ProcessGlyphRasterizer() {
    static ProcessRasterizer rasterizer;
    return rasterizer;
}

void StartFindingFonts() {
    static std::once_flag started;
    std::call_once(started, [] { RunInBackground([] { ProcessFontRasterizer(); }); });
}

}  // namespace platform
