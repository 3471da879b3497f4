#include "graphics/glyph_raster.h"

#include <algorithm>
#include <cstring>

namespace graphics {
namespace {

// Sixteen samples a step; every byte is 0 or 1, so whole-vector logic works lane by lane.
typedef uint8_t Samples __attribute__((vector_size(16)));
constexpr int kStep = sizeof(Samples);

Samples Load(const uint8_t* at) {
    Samples v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void Store(uint8_t* at, const Samples& v) {
    std::memcpy(at, &v, sizeof v);
}

// Codes and mask of the samples a .. a + kStep - 1 of the raster row `g`.
void RingStep(const uint8_t* g, ptrdiff_t rs, int a, uint8_t* codes, uint8_t* mask) {
    const Samples c = Load(g + a);
    const Samples near = Load(g + a - 1) | Load(g + a + 1) | Load(g + a - rs) | Load(g + a + rs);
    const Samples far =
        Load(g + a - 2) | Load(g + a + 2) | Load(g + a - 2 * rs) | Load(g + a + 2 * rs);
    const Samples not_c = c ^ 1;
    const Samples grey = not_c & near;
    const Samples black = not_c & (near ^ 1) & far;
    // The three marks exclude each other, so the codes 1, 2 and 3 are sums of them.
    static_assert(kRingGlyph == 1 && kRingGrey == 2 && kRingBlack == 3);
    Store(codes + a, c + grey + grey + black + black + black);
    Store(mask + a, c | near | far);
}

}  // namespace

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
    const size_t needed = static_cast<size_t>(width) * height + kRingPlanePadding;
    if (codes_.size() < needed) {
        codes_.resize(needed);
        mask_.resize(needed);
    }
    stride_ = width;
    first_a_ = span.left - 1;
    first_b_ = span.top - 1;
    const ptrdiff_t rs = raster.stride();
    // Columns of the cell region inside the computed span; everything else is outside.
    const int a0 = std::max(span.left - 1, 0);
    const int a1 = std::min(span.right + 1, region_width);
    for (int b = span.top - 1; b <= span.bottom; ++b) {
        uint8_t* codes = codes_.data() + (b - first_b_) * stride_;
        uint8_t* mask = mask_.data() + (b - first_b_) * stride_;
        if (b < 0 || b >= region_height || a0 >= a1) {
            std::memset(codes, kRingOutside, static_cast<size_t>(width));
            std::memset(mask, 0, static_cast<size_t>(width));
            continue;
        }
        // Only the samples outside the region's columns are cleared (mostly none); the rest
        // are computed.
        for (int a = first_a_; a < a0; ++a) {
            codes[a - first_a_] = kRingOutside;
            mask[a - first_a_] = 0;
        }
        for (int a = a1; a < first_a_ + width; ++a) {
            codes[a - first_a_] = kRingOutside;
            mask[a - first_a_] = 0;
        }
        const uint8_t* g = raster.At(0, b);
        uint8_t* codes_at = codes - first_a_;
        uint8_t* mask_at = mask - first_a_;
        if (a1 - a0 >= kStep) {
            // The last step may overlap the one before; the samples are simply computed again.
            for (int a = a0; a < a1; a += kStep) {
                RingStep(g, rs, std::min(a, a1 - kStep), codes_at, mask_at);
            }
            continue;
        }
        for (int a = a0; a < a1; ++a) {
            const uint8_t c = g[a];
            const uint8_t near = g[a - 1] | g[a + 1] | g[a - rs] | g[a + rs];
            const uint8_t far = g[a - 2] | g[a + 2] | g[a - 2 * rs] | g[a + 2 * rs];
            const uint8_t not_c = c ^ 1;
            codes_at[a] = static_cast<uint8_t>(c * kRingGlyph + (not_c & near) * kRingGrey +
                                               (not_c & (near ^ 1) & far) * kRingBlack);
            mask_at[a] = static_cast<uint8_t>(c | near | far);
        }
    }
}

}  // namespace graphics
