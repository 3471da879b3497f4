/*
 * Keeps the sample buffers behind the glyph routines: the raster a glyph is drawn into, and the
 * ring codes and mask derived from it. A glyph goes through Begin, drawing into the Plane, and
 * SetDrawn, whose bounds serve both the compositing and the next Begin's clearing; Compute then
 * reads the finished raster. The buffers are kept between glyphs and only grow, so old bytes must
 * be cleared or overwritten each time.
 */
#include "graphics/glyph_raster.h"

#include <algorithm>
#include <cstring>

#include "graphics/glyph_rows.h"

namespace graphics {
// Looks two samples along the row and the column, not diagonally. A lone glyph sample in column 5
// makes 4 and 6 grey, 3 and 7 black, and leaves 2 at 0. Raster bytes must be 0 or 1, since the xor
// with 1 serves as a logical not.
void RingRowsScalar(const RingRows& rows) {
    const ptrdiff_t rs = rows.raster_stride;
    for (int r = 0; r < rows.rows; ++r) {
        const uint8_t* g = rows.raster + r * rs;
        uint8_t* codes = rows.codes + r * rows.stride;
        uint8_t* mask = rows.mask + r * rows.stride;
        for (int a = rows.first; a < rows.end; ++a) {
            const uint8_t c = g[a];
            const uint8_t near = g[a - 1] | g[a + 1] | g[a - rs] | g[a + rs];
            const uint8_t far = g[a - 2] | g[a + 2] | g[a - 2 * rs] | g[a + 2 * rs];
            const uint8_t not_c = c ^ 1;
            // At most one of the three terms is non-zero, so the sum is a single code: glyph wins
            // over grey, and grey over black.
            codes[a] = static_cast<uint8_t>(c * kRingGlyph + (not_c & near) * kRingGrey +
                                            (not_c & (near ^ 1) & far) * kRingBlack);
            mask[a] = static_cast<uint8_t>(c | near | far);
        }
    }
}

void GlyphRaster::Begin(int scale, int pitch, int height) {
    scale_ = scale;
    margin_ = scale == 2 ? 8 : 4;
    // Twice the larger of advance and height: the cell region is two advances wide, and a
    // glyph turned for vertical writing is as long as the cell is high.
    const int side = scale * 2 * std::max({pitch, height, 1}) + 2 * margin_;
    // Pitch 8 and height 16 at scale 2 give a side of 4 x 16 + 16 = 80. A grown buffer is zeroed
    // whole; otherwise only the last glyph's rectangle is wiped, which relies on SetDrawn having
    // covered every byte drawn.
    if (side > width_ || side > height_) {
        width_ = std::max(side, width_);
        height_ = std::max(side, height_);
        stride_ = width_;
        bytes_.assign(static_cast<size_t>(width_) * height_, 0);
    } else if (!dirty_.empty()) {
        for (int y = dirty_.top; y < dirty_.bottom; ++y) {
            std::memset(bytes_.data() + y * stride_ + dirty_.left, 0,
                        static_cast<size_t>(dirty_.right - dirty_.left));
        }
    }
    dirty_ = {};
    glyph_ = {};
}

platform::RasterPlane GlyphRaster::Plane() {
    return {bytes_.data(), width_, height_, static_cast<int>(stride_)};
}

void GlyphRaster::SetDrawn(const platform::PixelRect& drawn) {
    if (drawn.empty()) {
        return;
    }
    // `drawn` counts from the plane's corner and glyph_ from the pen: with a margin of 4, columns
    // 6 to 14 become 2 to 10.
    dirty_ = {std::max(drawn.left, 0), std::max(drawn.top, 0), std::min(drawn.right, width_),
              std::min(drawn.bottom, height_)};
    glyph_ = {dirty_.left - margin_, dirty_.top - margin_, dirty_.right - margin_,
              dirty_.bottom - margin_};
}

void GlyphRing::Compute(const GlyphRaster& raster, const GlyphSpan& span, int region_width,
                        int region_height) {
    const int width = span.right - span.left + 2;
    const int height = span.bottom - span.top + 2;
    const size_t needed = static_cast<size_t>(width) * height + kRingPlanePadding;
    // Both planes are resized together, so the size of one stands for both.
    if (codes_.size() < needed) {
        codes_.resize(needed);
        mask_.resize(needed);
    }
    stride_ = width;
    first_a_ = span.left - 1;
    first_b_ = span.top - 1;
    // The rows and columns of the cell region inside the computed span are computed; all
    // other samples are outside.
    const int a0 = std::max(span.left - 1, 0);
    const int a1 = std::min(span.right + 1, region_width);
    const int b0 = std::max(span.top - 1, 0);
    // With no columns left, b1 = b0 turns every row into an outside row, so the column loops below
    // never run with a limit that lies before the row's start.
    const int b1 = a0 < a1 ? std::min(span.bottom + 1, region_height) : b0;
    // Most spans lie inside the region's columns: then only whole rows are outside.
    const bool cut_columns = a0 > first_a_ || a1 < first_a_ + width;
    for (int b = span.top - 1; b <= span.bottom; ++b) {
        uint8_t* codes = codes_.data() + (b - first_b_) * stride_;
        uint8_t* mask = mask_.data() + (b - first_b_) * stride_;
        if (b < b0 || b >= b1) {
            std::memset(codes, kRingOutside, static_cast<size_t>(width));
            std::memset(mask, 0, static_cast<size_t>(width));
            continue;
        }
        if (!cut_columns) {
            continue;
        }
        for (int a = first_a_; a < a0; ++a) {
            codes[a - first_a_] = kRingOutside;
            mask[a - first_a_] = 0;
        }
        for (int a = a1; a < first_a_ + width; ++a) {
            codes[a - first_a_] = kRingOutside;
            mask[a - first_a_] = 0;
        }
    }
    if (b0 < b1) {
        // Subtracting first_a_ makes column a the same sample in the raster, the codes and the
        // mask.
        RingRowsFor(ActiveSimdLevel())({raster.At(0, b0), raster.stride(),
                                        codes_.data() + (b0 - first_b_) * stride_ - first_a_,
                                        mask_.data() + (b0 - first_b_) * stride_ - first_a_,
                                        stride_, a0, a1, b1 - b0});
    }
}

}  // namespace graphics
