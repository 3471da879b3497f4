// The work planes of the glyph routines: the glyph raster (a byte per sample, 1 where the
// glyph is), its two smoothing filters, and the ring codes of the outlined styles.
//
// Both planes keep a margin of 4 samples (single size) or 8 samples (double size) around the
// cell, so that every neighbour a filter or the ring pass looks at lies inside the plane. They
// grow with the cell size asked for and are never shrunk, so nothing is allocated per glyph
// once the largest cell has been drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/glyph_rasterizer.h"

namespace graphics {

// A rectangle of raster samples or of pixels, right and bottom exclusive.
struct GlyphSpan {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

class GlyphRaster {
  public:
    // A cleared raster for a cell of pitch x height pixels at `scale` 1 or 2.
    void Begin(int scale, int pitch, int height);
    // The whole plane for the rasteriser; the cell's origin is at (margin, margin).
    platform::RasterPlane Plane();
    // Records what the rasteriser set (plane coordinates).
    void SetDrawn(const platform::PixelRect& drawn);

    int scale() const { return scale_; }
    int margin() const { return margin_; }
    ptrdiff_t stride() const { return stride_; }
    // The set samples relative to the cell's origin; empty when the glyph has no pixel.
    const GlyphSpan& glyph() const { return glyph_; }
    // Sample (a, b) counted from the cell's origin; callers stay within the margin.
    const uint8_t* At(int a, int b) const {
        return bytes_.data() + (b + margin_) * stride_ + (a + margin_);
    }
    // The whole plane's size: the origin's sample plus this many samples right and down.
    int reach_right() const { return width_ - margin_; }
    int reach_down() const { return height_ - margin_; }

  private:
    std::vector<uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    ptrdiff_t stride_ = 0;
    int scale_ = 1;
    int margin_ = 4;
    GlyphSpan glyph_;
    GlyphSpan dirty_;  // plane coordinates of the samples the last glyph set
};

// 16-level smoothing of the sample at `s` (a plane of 0/1 bytes): 0 with no glyph sample
// near, 16 inside a solid area, 4 for a lone sample.
inline int Cover16(const uint8_t* s, ptrdiff_t stride) {
    const int c = s[0];
    const int up = s[-stride];
    const int down = s[stride];
    const int left = s[-1];
    const int right = s[1];
    return 4 * c + 2 * (up & c & down) + 2 * (left & c & right) + up + down + left + right +
           s[-stride - 1] + s[-stride + 1] + s[stride - 1] + s[stride + 1];
}

// 8-level smoothing: the up-left and down-right neighbours count only towards the line term.
inline int Cover8(const uint8_t* s, ptrdiff_t stride) {
    const int c = s[0];
    const int up = s[-stride];
    const int down = s[stride];
    const int left = s[-1];
    const int right = s[1];
    const int up_right = s[-stride + 1];
    const int down_left = s[stride - 1];
    const int line = c & ((s[-stride - 1] & s[stride + 1]) | (up & down) | (left & right) |
                          (up_right & down_left));
    return line + c + up + down + left + right + up_right + down_left;
}

// What the ring pass makes of one double-size sample.
enum RingCode : uint8_t {
    kRingOutside = 0,  // no glyph sample within two samples
    kRingGlyph = 1,    // a glyph sample: the ring colour
    kRingGrey = 2,     // next to the glyph: the ring grey
    kRingBlack = 3,    // two samples off the glyph, straight across or down: black
};

// Bytes after the last row of the ring planes, for vector reads that run past a row's end.
inline constexpr int kRingPlanePadding = 64;

// The ring codes of a double-size cell region, one byte per sample, and beside them the mask
// (1 where the code is not outside) that the outlined styles smooth.
class GlyphRing {
  public:
    // Codes of the samples of `span` and of one sample around it; samples outside the cell
    // region (4 x pitch by 2 x rows samples) are outside the ring.
    void Compute(const GlyphRaster& raster, const GlyphSpan& span, int region_width,
                 int region_height);
    const uint8_t* At(int a, int b) const {
        return codes_.data() + (b - first_b_) * stride_ + (a - first_a_);
    }
    const uint8_t* MaskAt(int a, int b) const {
        return mask_.data() + (b - first_b_) * stride_ + (a - first_a_);
    }
    ptrdiff_t stride() const { return stride_; }

  private:
    std::vector<uint8_t> codes_;
    std::vector<uint8_t> mask_;
    ptrdiff_t stride_ = 0;
    int first_a_ = 0;  // the sample at the plane's first byte
    int first_b_ = 0;
};

// Floor division by 2, for sample-to-pixel conversions that may be negative.
inline int HalfDown(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

}  // namespace graphics
