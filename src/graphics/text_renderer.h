// The engine's only text rasteriser. Callers set face, cell height, pitch, weight, angle,
// colour, pen position and style mode, then draw a Shift-JIS string into a surface's colour
// pixels, or into its pixels and alpha plane. Each character is drawn by itself in a fixed
// advance: the pitch for a full-width character, half of it for a half-width one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/message_handler.h"
#include "graphics/glyph_compositing.h"
#include "graphics/glyph_raster.h"
#include "graphics/surface_format.h"
#include "platform/font_record.h"
#include "platform/glyph_rasterizer.h"

class CDirectDrawSurface;

class CTextRenderer {
  public:
    // Style modes.
    static constexpr int kModePlain = 0;
    static constexpr int kModeSmooth = 2;
    static constexpr int kModeOutline = 3;
    static constexpr int kModeOutlineSmooth = 4;
    // Most characters one string is cut into; the rest of a longer text is not drawn.
    static constexpr int kMaxCells = 1024;
    // The escapement of vertical writing.
    static constexpr int kVerticalEscapement = 2700;

    // Draws with the rasteriser of the installed faces.
    CTextRenderer();
    // Draws with `rasterizer`, which must outlive the renderer.
    explicit CTextRenderer(platform::GlyphRasterizer& rasterizer);
    virtual ~CTextRenderer();
    CTextRenderer(const CTextRenderer&) = delete;
    CTextRenderer& operator=(const CTextRenderer&) = delete;

    // Enumerates the installed faces into the two lists and sets every default.
    void Init(WindowHandle window);

    bool SetColor(int red, int green, int blue);
    bool SetSize(int pitch, int height);
    bool SetPos(int x, int y);
    bool SetWeight(int n);
    bool SetAngle(int degrees);
    bool SetMode(int mode);
    bool SetFace(const char* name);

    // Draws into the colour pixels; always true.
    bool DrawString(CDirectDrawSurface* surface, const char* text);
    // False, drawing nothing, when the first cell would not lie inside the surface (or the
    // surface has no alpha plane of its size); otherwise draws pixels and alpha, true.
    bool DrawStringAlpha(CDirectDrawSurface* surface, const char* text);

    // Fills the font request of the current settings; true.
    bool PrepareFont(platform::LogFontRecord& font) const;

    // The enumerated faces: horizontal ones and vertical-writing ("@") ones, in the order the
    // platform delivered them.
    const platform::LogFontRecord* GetNormalFonts() const { return normalFonts_.data(); }
    int GetNormalFontCount() const { return static_cast<int>(normalFonts_.size()); }
    const platform::LogFontRecord* GetVerticalFonts() const { return verticalFonts_.data(); }
    int GetVerticalFontCount() const { return static_cast<int>(verticalFonts_.size()); }

    const char* GetFace() const { return face_; }
    int GetWeight() const { return weight_; }
    int GetEscapement() const { return escapement_; }
    int GetRed() const { return red_; }
    int GetGreen() const { return green_; }
    int GetBlue() const { return blue_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetPitch() const { return pitch_; }
    int GetHeight() const { return height_; }
    int GetMode() const { return styleMode_; }

    // Files one enumerated family into its list (TrueType Shift-JIS faces only).
    void AddFont(const platform::LogFontRecord& font, uint32_t font_type);

  private:
    struct Cells;
    using GlyphRoutine = void (CTextRenderer::*)(const graphics::GlyphTarget&, SurfaceFormat,
                                                 const char*);
    // Draws every cell with `routine`, each at its own x and the pen's y.
    void DrawCells(GlyphRoutine routine, const graphics::GlyphTarget& target, SurfaceFormat format,
                   const Cells& cells, int count);
    // Cuts `text` into cells at the pen; returns how many.
    int CutIntoCells(const char* text, Cells& cells) const;
    // Draws the current cell's glyph raster at `scale` into the work raster.
    void RasterizeCell(const char* cell, int scale);
    graphics::GlyphCell CurrentCell() const;
    // Rasterises `cell` at `scale`, then calls compose(format traits, picture) with the traits
    // the surface is drawn in; `picture` is true for the 24-bit picture of format 0.
    template <class Compose>
    void DrawGlyph(const char* cell, int scale, SurfaceFormat format, Compose&& compose);

    void DrawGlyphPlain(const graphics::GlyphTarget& target, SurfaceFormat format,
                        const char* cell);
    void DrawGlyphSmooth(const graphics::GlyphTarget& target, SurfaceFormat format,
                         const char* cell);
    void DrawGlyphOutline(const graphics::GlyphTarget& target, SurfaceFormat format,
                          const char* cell);
    void DrawGlyphOutlineSmooth(const graphics::GlyphTarget& target, SurfaceFormat format,
                                const char* cell);
    void DrawGlyphPlainAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                             const char* cell);
    void DrawGlyphSmoothAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                              const char* cell);
    void DrawGlyphOutlineAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                               const char* cell);
    void DrawGlyphOutlineSmoothAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                                     const char* cell);

    platform::GlyphRasterizer& rasterizer_;
    // Work areas: the glyph raster and the ring pass's codes and mask. They grow with the
    // largest cell drawn.
    graphics::GlyphRaster raster_;
    graphics::GlyphRing ring_;

    char face_[260] = {};
    int weight_ = 400;
    int escapement_ = 0;
    int red_ = 255;
    int green_ = 255;
    int blue_ = 255;
    int x_ = 0;
    int y_ = 0;
    int pitch_ = 20;
    int height_ = 20;
    int styleMode_ = 0;
    std::vector<platform::LogFontRecord> normalFonts_;
    std::vector<platform::LogFontRecord> verticalFonts_;
};

// The platform's font enumeration hands each family here; it reaches the process's renderer
// through the pointer the renderer's constructor left. Always 1, so the enumeration goes on.
int EnumFontCallback(const platform::LogFontRecord* font, const void* metrics, uint32_t font_type,
                     intptr_t param);
