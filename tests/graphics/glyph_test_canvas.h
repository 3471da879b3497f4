// A small surface for the glyph routine tests: pixels and alpha plane inside a guard border, so
// that a write past any edge shows, and rasters drawn from text pictures.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/glyph_compositing.h"
#include "graphics/glyph_compositing_alpha.h"
#include "graphics/surface_format.h"

namespace graphics::testing {

inline constexpr int kGuard = 16;
inline constexpr uint8_t kGuardByte = 0xA5;

class GlyphCanvas {
  public:
    GlyphCanvas(SurfaceFormat format, int width, int height)
        : format_(format),
          bpp_(BytesPerPixel(format)),
          width_(width),
          height_(height),
          full_pitch_((width + 2 * kGuard) * bpp_),
          pixels_(static_cast<size_t>(full_pitch_) * (height + 2 * kGuard), kGuardByte),
          alpha_(static_cast<size_t>(width) * height + 2 * kGuard, kGuardByte) {
        Fill(0, 0);
    }

    // Target rows are full_pitch_ apart here, which shows that the routines use the pitch.
    GlyphTarget Target() {
        return {pixels_.data() + kGuard * full_pitch_ + kGuard * bpp_, width_, height_, full_pitch_,
                alpha_.data() + kGuard};
    }

    void Fill(uint32_t pixel, uint8_t alpha) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                Set(x, y, pixel);
                Alpha(x, y) = alpha;
            }
        }
    }
    uint32_t Get(int x, int y) const {
        const uint8_t* at = PixelAt(x, y);
        uint32_t p = 0;
        std::memcpy(&p, at, static_cast<size_t>(bpp_));
        return p;
    }
    void Set(int x, int y, uint32_t p) {
        std::memcpy(PixelAt(x, y), &p, static_cast<size_t>(bpp_));
    }
    uint8_t& Alpha(int x, int y) { return alpha_[kGuard + static_cast<size_t>(y) * width_ + x]; }

    // True when nothing outside the picture and its alpha plane was written.
    bool GuardsIntact() const {
        for (int y = -kGuard; y < height_ + kGuard; ++y) {
            for (int x = -kGuard; x < width_ + kGuard; ++x) {
                if (x >= 0 && x < width_ && y >= 0 && y < height_) {
                    continue;
                }
                const uint8_t* at = PixelAt(x, y);
                for (int i = 0; i < bpp_; ++i) {
                    if (at[i] != kGuardByte) {
                        return false;
                    }
                }
            }
        }
        for (int i = 0; i < kGuard; ++i) {
            if (alpha_[i] != kGuardByte || alpha_[alpha_.size() - 1 - i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

    SurfaceFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    uint8_t* PixelAt(int x, int y) {
        return pixels_.data() + static_cast<ptrdiff_t>(y + kGuard) * full_pitch_ +
               (x + kGuard) * bpp_;
    }
    const uint8_t* PixelAt(int x, int y) const {
        return pixels_.data() + static_cast<ptrdiff_t>(y + kGuard) * full_pitch_ +
               (x + kGuard) * bpp_;
    }

    SurfaceFormat format_;
    int bpp_;
    int width_;
    int height_;
    int full_pitch_;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> alpha_;
};

// A pixel of `format` from field values (not 8-bit channels).
inline uint32_t FieldPixel(SurfaceFormat format, uint32_t r, uint32_t g, uint32_t b) {
    switch (format) {
        case kSurfaceFormat555:
            return r << 10 | g << 5 | b;
        case kSurfaceFormat565:
            return r << 11 | g << 5 | b;
        default:
            return r << 16 | g << 8 | b;
    }
}

// Maximum field values of `format`.
inline uint32_t FieldMax(SurfaceFormat format, int field) {
    if (format == kSurfaceFormat555 || format == kSurfaceFormat565) {
        return field == 1 && format == kSurfaceFormat565 ? 63 : 31;
    }
    return 255;
}

inline constexpr SurfaceFormat kAllFormats[] = {kSurfaceFormat555, kSurfaceFormat565,
                                                kSurfaceFormat888, kSurfaceFormat8888};

// Draws a picture of '#' samples into `raster` with its first character at raster sample
// (a, b) from the cell's origin.
inline void PaintRaster(GlyphRaster& raster, int scale, int pitch, int height,
                        std::initializer_list<const char*> rows, int a = 0, int b = 0) {
    raster.Begin(scale, pitch, height);
    platform::RasterPlane plane = raster.Plane();
    platform::PixelRect bounds{plane.width, plane.height, 0, 0};
    int y = b + raster.margin();
    for (const char* row : rows) {
        for (int i = 0; row[i] != '\0'; ++i) {
            if (row[i] == '#') {
                const int x = a + raster.margin() + i;
                plane.bytes[y * plane.stride + x] = 1;
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
        }
        ++y;
    }
    raster.SetDrawn(bounds.empty() ? platform::PixelRect{} : bounds);
}

enum class Style { kPlain, kSmooth, kOutline, kOutlineSmooth };
inline constexpr Style kAllStyles[] = {Style::kPlain, Style::kSmooth, Style::kOutline,
                                       Style::kOutlineSmooth};

// The raster scale a style's routine reads.
inline int ScaleOf(Style style, bool alpha) {
    return style == Style::kPlain || (style == Style::kOutline && !alpha) ? 1 : 2;
}

// Draws with the routine of `style` in the canvas's format: the colour-only one, or the one
// that also writes the alpha plane.
inline void DrawStyle(Style style, bool alpha, GlyphCanvas& canvas, const GlyphCell& cell,
                      const GlyphRaster& raster) {
    GlyphRing ring;
    WithSurfaceFormat(canvas.format(), [&](auto format) {
        using Fmt = decltype(format);
        const GlyphTarget t = canvas.Target();
        switch (style) {
            case Style::kPlain:
                alpha ? CompositePlainAlpha<Fmt>(t, cell, raster)
                      : CompositePlain<Fmt>(t, cell, raster);
                break;
            case Style::kSmooth:
                alpha ? CompositeSmoothAlpha<Fmt>(t, cell, raster)
                      : CompositeSmooth<Fmt>(t, cell, raster);
                break;
            case Style::kOutline:
                alpha ? CompositeOutlineAlpha<Fmt>(t, cell, raster, ring)
                      : CompositeOutline<Fmt>(t, cell, raster);
                break;
            case Style::kOutlineSmooth:
                alpha ? CompositeOutlineSmoothAlpha<Fmt>(t, cell, raster, ring)
                      : CompositeOutlineSmooth<Fmt>(t, cell, raster, ring);
                break;
        }
    });
}

}  // namespace graphics::testing
