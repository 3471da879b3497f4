#include "graphics/glyph_raster.h"

#include <algorithm>
#include <cstring>

namespace graphics {

void GlyphRaster::Begin(int scale, int pitch, int height) {
    scale_ = scale;
    margin_ = scale == 2 ? 8 : 4;
    // Twice the larger of advance and height: the cell region is two advances wide, and a
    // glyph turned for vertical writing is as long as the cell is high.
    const int side = scale * 2 * std::max({pitch, height, 1}) + 2 * margin_;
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

void GlyphRaster::SetDrawn(const platform::RasterBounds& drawn) {
    if (drawn.empty()) {
        return;
    }
    dirty_ = {std::max(drawn.left, 0), std::max(drawn.top, 0), std::min(drawn.right, width_),
              std::min(drawn.bottom, height_)};
    glyph_ = {dirty_.left - margin_, dirty_.top - margin_, dirty_.right - margin_,
              dirty_.bottom - margin_};
}

void GlyphRing::Compute(const GlyphRaster& raster, const GlyphSpan& span, int region_width,
                        int region_height) {
    const int width = span.right - span.left + 2;
    const int height = span.bottom - span.top + 2;
    const size_t needed = static_cast<size_t>(width) * height;
    if (codes_.size() < needed) {
        codes_.resize(needed);
        mask_.resize(needed);
    }
    stride_ = width;
    first_a_ = span.left - 1;
    first_b_ = span.top - 1;
    const ptrdiff_t rs = raster.stride();
    for (int b = span.top - 1; b <= span.bottom; ++b) {
        uint8_t* row = codes_.data() + (b - first_b_) * stride_;
        uint8_t* mask = mask_.data() + (b - first_b_) * stride_;
        const bool row_inside = b >= 0 && b < region_height;
        for (int a = span.left - 1; a <= span.right; ++a) {
            if (!row_inside || a < 0 || a >= region_width) {
                row[a - first_a_] = kRingOutside;
                continue;
            }
            const uint8_t* g = raster.At(a, b);
            if (g[0]) {
                row[a - first_a_] = kRingGlyph;
            } else if (g[-1] | g[1] | g[-rs] | g[rs]) {
                row[a - first_a_] = kRingGrey;
            } else if (g[-2] | g[2] | g[-2 * rs] | g[2 * rs]) {
                row[a - first_a_] = kRingBlack;
            } else {
                row[a - first_a_] = kRingOutside;
            }
        }
        for (int i = 0; i < width; ++i) {
            mask[i] = row[i] != kRingOutside;
        }
    }
}

}  // namespace graphics
