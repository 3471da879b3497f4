/*
 * Turns a Shift-JIS string into glyphs on a surface in three stages: the text is cut into cells
 * with fixed x positions, each cell is rasterised by the platform into a work raster, and a
 * compositor chosen by style mode and pixel format blends that raster into the locked surface. The
 * setters only store state, which is read when a string is drawn. Between cells the pen members
 * themselves carry the position, and both draw methods put them back afterwards. Installed fonts
 * arrive separately, through a callback that finds the renderer by a global pointer.
 */
#include "graphics/text_renderer.h"

#include <algorithm>
#include <cstring>

#include "core/sjis_text.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/glyph_compositing_alpha.h"
#include "platform/fonts/font_catalog.h"
#include "platform/text_encoding.h"

namespace {

// The renderer the font enumeration files its families into.
CTextRenderer* g_textRenderer = nullptr;

// The surface's pixels and alpha plane, or no pixels when there is nothing to draw into.
graphics::GlyphTarget TargetOf(CDirectDrawSurface& surface, bool with_alpha) {
    graphics::GlyphTarget target;
    // The lock taken here outlives this function: both callers call Unlock, even when the pixels
    // come back null.
    target.pixels = surface.Lock();
    target.width = surface.GetWidth();
    target.height = surface.GetHeight();
    target.pitch = surface.GetPitch();
    if (with_alpha) {
        const CAlphaMap& alpha = surface.GetAlphaMap();
        // The target has one width and height for pixels and alpha alike, so a plane of another
        // size is left out, and DrawStringAlpha then refuses to draw.
        if (alpha.GetWidth() == target.width && alpha.GetHeight() == target.height) {
            target.alpha = alpha.GetPixels();
        }
    }
    return target;
}

}  // namespace

// One string cut up: each text entry holds one or two bytes and a terminator, and each x is an
// absolute surface column. Only the entries below the count returned by CutIntoCells are filled.
struct CTextRenderer::Cells {
    char text[kMaxCells][3];
    int x[kMaxCells];
};

CTextRenderer::CTextRenderer() : CTextRenderer(platform::ProcessGlyphRasterizer()) {}

// The renderer constructed last receives the enumerated families. The font lists stay empty until
// Init runs; the other settings already have usable defaults.
CTextRenderer::CTextRenderer(platform::GlyphRasterizer& rasterizer) : rasterizer_(rasterizer) {
    core::CopyText("ＭＳ ゴシック", face_, sizeof(face_));
    g_textRenderer = this;
}

CTextRenderer::~CTextRenderer() {
    // The pointer may already belong to a renderer constructed later, which must keep receiving
    // its families.
    if (g_textRenderer == this) {
        g_textRenderer = nullptr;
    }
}

void CTextRenderer::Init(WindowHandle /*window*/) {
    // Emptied first, because AddFont only appends and a second Init would otherwise list each
    // family twice.
    normalFonts_.clear();
    verticalFonts_.clear();
    platform::FontCatalog::Instance().EnumerateFamilies(
        [](const platform::LogFontRecord& font, uint32_t font_type) {
            EnumFontCallback(&font, nullptr, font_type, 0);
        });
    core::CopyText("ＭＳ ゴシック", face_, sizeof(face_));
    red_ = green_ = blue_ = 255;
    weight_ = 400;
    escapement_ = 0;
    x_ = y_ = 0;
    pitch_ = height_ = 20;
    styleMode_ = 0;
}

int EnumFontCallback(const platform::LogFontRecord* font, const void* /*metrics*/,
                     uint32_t font_type, intptr_t /*param*/) {
    if (font != nullptr && g_textRenderer != nullptr) {
        g_textRenderer->AddFont(*font, font_type);
    }
    return 1;
}

void CTextRenderer::AddFont(const platform::LogFontRecord& font, uint32_t font_type) {
    // The font type is a set of flags, so it is tested by mask, while the character set must match
    // exactly.
    if ((font_type & platform::kTrueTypeFontType) == 0 ||
        font.char_set != platform::kShiftJisCharSet) {
        return;
    }
    if (font.face_name[0] != platform::kVerticalFacePrefix) {
        normalFonts_.push_back(font);
    } else {
        verticalFonts_.push_back(font);
    }
}

// The clamp keeps the narrowing to bytes in CurrentCell lossless: 300 is stored as 255 and -5 as
// 0.
bool CTextRenderer::SetColor(int red, int green, int blue) {
    red_ = std::clamp(red, 0, 255);
    green_ = std::clamp(green, 0, 255);
    blue_ = std::clamp(blue, 0, 255);
    return true;
}

bool CTextRenderer::SetSize(int pitch, int height) {
    pitch_ = std::max(pitch, 0);
    height_ = std::max(height, 0);
    return true;
}

bool CTextRenderer::SetPos(int x, int y) {
    x_ = x;
    y_ = y;
    return true;
}

// Takes steps of a hundred, 0 to 10: 4 gives the default 400, 15 gives 1000 and -3 gives 0.
bool CTextRenderer::SetWeight(int n) {
    weight_ = n < 0 ? 0 : std::min(n, 10) * 100;
    return true;
}

// Kept in tenths of a degree and not reduced to one turn: 270 becomes 2700, which RasterizeCell
// recognises as vertical writing, while -90 becomes -900 and is not.
bool CTextRenderer::SetAngle(int degrees) {
    escapement_ = degrees * 10;
    return true;
}

bool CTextRenderer::SetMode(int mode) {
    // The accepted range is exactly the index range of the two routine tables, which index by mode
    // without a further check. Modes 1 and 5 are accepted although their entries are null.
    if (mode < 0 || mode > 5) {
        return false;
    }
    styleMode_ = mode;
    return true;
}

bool CTextRenderer::SetFace(const char* name) {
    core::CopyText(name != nullptr ? name : "", face_, sizeof(face_));
    return true;
}

// The pitch does not enter the font request; it only spaces the cells. The height is the unscaled
// one, which RasterizeCell replaces with its own.
bool CTextRenderer::PrepareFont(platform::LogFontRecord& font) const {
    font = platform::LogFontRecord{};
    font.height = height_;
    font.escapement = escapement_;
    font.weight = weight_;
    font.char_set = platform::kDefaultCharSet;
    font.clip_precision = 0x90;
    core::CopyText(face_, font.face_name, sizeof(font.face_name));
    return true;
}

// With the pen at 100 and pitch 20, a half-width, a full-width and a half-width character land at
// 100, 110 and 130. Half an odd pitch rounds down: at pitch 15 two half-width characters advance
// 14, not 15.
int CTextRenderer::CutIntoCells(const char* text, Cells& cells) const {
    const size_t length = std::strlen(text);
    int count = 0;
    int offset = 0;
    // The count limit keeps the writes inside the arrays of Cells; each pass consumes at least one
    // byte, so the loop ends.
    for (size_t pos = 0; pos < length && count < kMaxCells; ++count) {
        cells.x[count] = x_ + offset;
        char* cell = cells.text[count];
        if (platform::IsSjisLeadByte(text[pos])) {
            // A lead byte at the very end makes a cell of its own, counted full-width.
            cell[0] = text[pos];
            cell[1] = pos + 1 < length ? text[pos + 1] : '\0';
            cell[2] = '\0';
            pos += pos + 1 < length ? 2 : 1;
            offset += pitch_;
        } else {
            cell[0] = text[pos];
            cell[1] = '\0';
            pos += 1;
            offset += pitch_ / 2;
        }
    }
    return count;
}

void CTextRenderer::DrawCells(GlyphRoutine routine, const graphics::GlyphTarget& target,
                              SurfaceFormat format, const Cells& cells, int count) {
    const int kept_y = y_;
    for (int i = 0; i < count; ++i) {
        // The glyph routines take no position: they read the pen through CurrentCell, so it has to
        // be moved before each call. It is left at the last cell for the caller to restore.
        x_ = cells.x[i];
        y_ = kept_y;
        (this->*routine)(target, format, cells.text[i]);
    }
}

graphics::GlyphCell CTextRenderer::CurrentCell() const {
    return {x_,
            y_,
            pitch_,
            height_,
            static_cast<uint8_t>(red_),
            static_cast<uint8_t>(green_),
            static_cast<uint8_t>(blue_)};
}

void CTextRenderer::RasterizeCell(const char* cell, int scale) {
    // The font of the glyph raster: the scaled height, in place of the current one.
    platform::LogFontRecord font;
    PrepareFont(font);
    // At height 20 and scale 2 the face is requested at 40, and at escapement 2700 the origin
    // below is 40 plus the margin instead of the margin alone.
    font.height = height_ * scale;
    // Begin comes before the margin and plane are read, so that both are those of this cell's
    // size.
    raster_.Begin(scale, pitch_, height_);
    const int margin = raster_.margin();
    // A turned glyph lands left of its origin: the origin moves right by the scaled height.
    const int origin_x = escapement_ == kVerticalEscapement ? font.height + margin : margin;
    raster_.SetDrawn(rasterizer_.DrawCell(font, cell, origin_x, margin, raster_.Plane()));
}

bool CTextRenderer::DrawString(CDirectDrawSurface* surface, const char* text) {
    if (surface == nullptr || text == nullptr) {
        return true;
    }
    // The glyph routine follows the surface's own format, not the display's: in a running
    // game the two are the same, but a surface left in format 0 holds a 24-bit picture, and
    // writing display-format pixels into it would run past its rows.
    const SurfaceFormat format = surface->GetPixelFormat();
    Cells cells;
    const int count = CutIntoCells(text, cells);
    const int kept_x = x_;
    const int kept_y = y_;
    // Indexed by style mode, so the order must follow the mode constants; a null entry makes the
    // call draw nothing and still return true.
    static constexpr GlyphRoutine kRoutines[] = {
        &CTextRenderer::DrawGlyphPlain,         nullptr,
        &CTextRenderer::DrawGlyphSmooth,        &CTextRenderer::DrawGlyphOutline,
        &CTextRenderer::DrawGlyphOutlineSmooth, nullptr};
    const GlyphRoutine routine = kRoutines[styleMode_];
    const bool drawable = format == kSurfaceFormatNone || graphics::IsPixelFormat(format);
    if (routine != nullptr && drawable && count > 0) {
        // The surface is locked only once there is something to draw; empty text or an unsupported
        // format never reaches the lock.
        const graphics::GlyphTarget target = TargetOf(*surface, false);
        if (target.pixels != nullptr) {
            DrawCells(routine, target, format, cells, count);
        }
        surface->Unlock();
    }
    // Drawing does not advance the pen: a caller placing one string after another must call SetPos
    // itself.
    x_ = kept_x;
    y_ = kept_y;
    return true;
}

bool CTextRenderer::DrawStringAlpha(CDirectDrawSurface* surface, const char* text) {
    if (surface == nullptr || text == nullptr) {
        return false;
    }
    // The surface's own format, as in DrawString.
    const SurfaceFormat format = surface->GetPixelFormat();
    const int width = surface->GetWidth();
    const int height = surface->GetHeight();
    // Only the first cell is tested; it may not reach the last column or row.
    if (!(x_ >= 0 && y_ >= 0 && x_ + pitch_ < width && y_ + height_ < height)) {
        // On a surface 640 wide with pitch 20, x = 619 passes since 639 is below 640, and x = 620
        // ends here. Cells after the first go to the compositor untested.
        return false;
    }
    const graphics::GlyphTarget target = TargetOf(*surface, true);
    if (target.pixels == nullptr || target.alpha == nullptr) {
        surface->Unlock();
        return false;
    }
    Cells cells;
    const int count = CutIntoCells(text, cells);
    const int kept_x = x_;
    const int kept_y = y_;
    const int kept_red = red_;
    const int kept_green = green_;
    const int kept_blue = blue_;
    // Small text is drawn plain whatever the style.
    const int mode = height_ <= 12 ? kModePlain : styleMode_;
    static constexpr GlyphRoutine kRoutines[] = {
        &CTextRenderer::DrawGlyphPlainAlpha,         nullptr,
        &CTextRenderer::DrawGlyphSmoothAlpha,        &CTextRenderer::DrawGlyphOutlineAlpha,
        &CTextRenderer::DrawGlyphOutlineSmoothAlpha, nullptr};
    // The height decides before the style does: mode 5 at height 12 draws plain, but at height 13
    // finds a null entry, draws nothing and still returns true.
    const GlyphRoutine routine = kRoutines[mode];
    if (routine != nullptr && (format == kSurfaceFormatNone || graphics::IsPixelFormat(format))) {
        DrawCells(routine, target, format, cells, count);
    }
    surface->Unlock();
    x_ = kept_x;
    y_ = kept_y;
    SetColor(kept_red, kept_green, kept_blue);
    return true;
}

// Turns the run-time format into a compile-time one: compose is instantiated for each format and
// called with an object whose type names the traits. Rasterising comes first because compose reads
// raster_.
template <class Compose>
void CTextRenderer::DrawGlyph(const char* cell, int scale, SurfaceFormat format,
                              Compose&& compose) {
    RasterizeCell(cell, scale);
    // Format 0 is handled apart, as 24-bit pixels; the callers let through no other value that
    // IsPixelFormat rejects.
    if (format == kSurfaceFormatNone) {
        compose(graphics::Format888{}, true);
    } else {
        graphics::WithSurfaceFormat(format, [&](auto fmt) { compose(fmt, false); });
    }
}

void CTextRenderer::DrawGlyphPlain(const graphics::GlyphTarget& target, SurfaceFormat format,
                                   const char* cell) {
    DrawGlyph(cell, 1, format, [&](auto fmt, bool) {
        graphics::CompositePlain<decltype(fmt)>(target, CurrentCell(), raster_);
    });
}

// The raster is made at twice the cell's size, while CurrentCell still gives the unscaled cell to
// the compositor.
void CTextRenderer::DrawGlyphSmooth(const graphics::GlyphTarget& target, SurfaceFormat format,
                                    const char* cell) {
    DrawGlyph(cell, 2, format, [&](auto fmt, bool picture) {
        // The 24-bit picture of format 0 has its own variant with the 8-level filter.
        if (picture) {
            graphics::CompositeSmooth<graphics::Format888, 8>(target, CurrentCell(), raster_);
        } else {
            graphics::CompositeSmooth<decltype(fmt)>(target, CurrentCell(), raster_);
        }
    });
}

// Works from a raster at scale 1 and without the ring work area, unlike its alpha counterpart.
void CTextRenderer::DrawGlyphOutline(const graphics::GlyphTarget& target, SurfaceFormat format,
                                     const char* cell) {
    DrawGlyph(cell, 1, format, [&](auto fmt, bool) {
        graphics::CompositeOutline<decltype(fmt)>(target, CurrentCell(), raster_);
    });
}

// ring_ and raster_ are reused from cell to cell, so one renderer cannot draw two strings at the
// same time.
void CTextRenderer::DrawGlyphOutlineSmooth(const graphics::GlyphTarget& target,
                                           SurfaceFormat format, const char* cell) {
    DrawGlyph(cell, 2, format, [&](auto fmt, bool) {
        graphics::CompositeOutlineSmooth<decltype(fmt)>(target, CurrentCell(), raster_, ring_);
    });
}

void CTextRenderer::DrawGlyphPlainAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                                        const char* cell) {
    DrawGlyph(cell, 1, format, [&](auto fmt, bool) {
        graphics::CompositePlainAlpha<decltype(fmt)>(target, CurrentCell(), raster_);
    });
}

void CTextRenderer::DrawGlyphSmoothAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                                         const char* cell) {
    DrawGlyph(cell, 2, format, [&](auto fmt, bool picture) {
        // The same split as in DrawGlyphSmooth: only the format 0 picture names the filter's level
        // count, and other formats take the compositor's default.
        if (picture) {
            graphics::CompositeSmoothAlpha<graphics::Format888, 8>(target, CurrentCell(), raster_);
        } else {
            graphics::CompositeSmoothAlpha<decltype(fmt)>(target, CurrentCell(), raster_);
        }
    });
}

// Needs scale 2 and ring_, so changing the scale in DrawGlyphOutline does not carry over to this
// routine.
void CTextRenderer::DrawGlyphOutlineAlpha(const graphics::GlyphTarget& target, SurfaceFormat format,
                                          const char* cell) {
    DrawGlyph(cell, 2, format, [&](auto fmt, bool) {
        graphics::CompositeOutlineAlpha<decltype(fmt)>(target, CurrentCell(), raster_, ring_);
    });
}

// Takes the same raster scale and ring as DrawGlyphOutlineAlpha; only the compositor differs.
void CTextRenderer::DrawGlyphOutlineSmoothAlpha(const graphics::GlyphTarget& target,
                                                SurfaceFormat format, const char* cell) {
    DrawGlyph(cell, 2, format, [&](auto fmt, bool) {
        graphics::CompositeOutlineSmoothAlpha<decltype(fmt)>(target, CurrentCell(), raster_, ring_);
    });
}
