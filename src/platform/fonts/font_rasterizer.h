// Glyph rasters from the installed faces: FreeType draws binary (unsmoothed) glyphs at the
// requested cell height, weights from 600 up are emboldened, and the vertical-writing faces
// take each full-width character's vertical form through HarfBuzz. Every raster is kept, so a
// page that repeats a character draws it from memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_catalog.h"
#include "platform/glyph_rasterizer.h"

struct FT_LibraryRec_;

namespace platform {

class FontRasterizer final : public GlyphRasterizer {
  public:
    explicit FontRasterizer(const FontCatalog& catalog);
    ~FontRasterizer() override;
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    PixelRect DrawCell(const LogFontRecord& font, std::string_view cell, int x, int y,
                       const RasterPlane& plane) override;

    // How many glyphs were rasterised rather than taken from memory.
    uint64_t rasterised_count() const { return rasterised_; }
    void ClearCache() { cache_.clear(); }

  private:
    struct Face;
    struct GlyphKey {
        uint32_t face_and_style;  // face index, vertical flag, bold flag
        int32_t height;
        int32_t escapement;
        uint32_t code;  // Shift-JIS character
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    // One binary glyph: `rows` rows of `width` bytes, 1 where the glyph is, with its top-left
    // pixel at (left, top) from the cell's corner; `ink` bounds its set pixels.
    struct Glyph {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        PixelRect ink;
        std::vector<uint8_t> bytes;
    };

    const Glyph& FindGlyph(const GlyphKey& key, size_t face_index, bool vertical, bool bold);
    Glyph Rasterise(Face& face, bool vertical, bool bold, int height, int escapement,
                    uint16_t code);
    Face* OpenFace(size_t index);

    const FontCatalog& catalog_;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> cache_;
    uint64_t rasterised_ = 0;
};

}  // namespace platform
