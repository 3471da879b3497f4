// The vector forms of the outlined smooth alpha composite against the scalar form, and the
// ring pass against its rule, on random rasters, pixels, colours and cell positions.
#include "graphics/glyph_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "glyph_test_canvas.h"
#include "graphics/glyph_fields.h"

namespace graphics {
namespace {

using testing::GlyphCanvas;
using testing::kAllFormats;

// The levels above the scalar one that this processor runs.
std::vector<SimdLevel> VectorLevels() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::kSse2, SimdLevel::kAvx2}) {
        // The comparison relies on the enumerators rising with capability. On a processor with
        // neither level the list stays empty.
        if (level <= SupportedSimdLevel()) {
            levels.push_back(level);
        }
    }
    return levels;
}

// A random glyph raster at double size for a cell of pitch x height: blobs of set samples of
// random size, so that edges, holes, lone samples and solid areas all occur.
void RandomRaster(GlyphRaster& raster, int pitch, int height, std::mt19937& rng) {
    raster.Begin(2, pitch, height);
    const platform::RasterPlane plane = raster.Plane();
    const int m = raster.margin();
    // A cell covers 2 * pitch by height pixels, and at double size each pixel takes two samples
    // each way: pitch 3 and height 5 give 12 by 10 samples.
    const int width = 4 * pitch;
    const int rows = 2 * height;
    // Starts inside out, so the first set sample fixes all four sides through min and max. With no
    // blobs, or with holes alone, it stays empty.
    platform::PixelRect bounds{plane.width, plane.height, 0, 0};
    const int blobs = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < blobs; ++i) {
        const int w = std::uniform_int_distribution<int>(1, 12)(rng);
        const int h = std::uniform_int_distribution<int>(1, 12)(rng);
        const int x0 = std::uniform_int_distribution<int>(0, width - 1)(rng);
        const int y0 = std::uniform_int_distribution<int>(0, rows - 1)(rng);
        const int holes = std::uniform_int_distribution<int>(0, 3)(rng);
        // Blobs are cut at the cell's far edges, so nothing is set in the margin: with width 12,
        // x0 = 10 and w = 5, the columns visited are 10 and 11.
        for (int y = y0; y < std::min(y0 + h, rows); ++y) {
            for (int x = x0; x < std::min(x0 + w, width); ++x) {
                if (std::uniform_int_distribution<int>(0, 9)(rng) < holes) {
                    continue;
                }
                // Plane coordinates include the margin, and the bounds below use them too. They
                // are half open, hence the + 1 on the right and bottom.
                plane.bytes[(y + m) * plane.stride + x + m] = 1;
                bounds = {std::min(bounds.left, x + m), std::min(bounds.top, y + m),
                          std::max(bounds.right, x + m + 1), std::max(bounds.bottom, y + m + 1)};
            }
        }
    }
    raster.SetDrawn(bounds.empty() ? platform::PixelRect{} : bounds);
}

// Pixels and alphas at random, with runs of transparent and of opaque pixels among them.
void RandomFill(GlyphCanvas& canvas, std::mt19937& rng) {
    std::uniform_int_distribution<uint32_t> word;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.Set(x, y, word(rng));
            // Runs of five pixels that move on by one kind per row: row 0 starts with alpha 0,
            // then 255, then random, while row 1 starts with 255.
            const uint32_t kind = (x / 5 + y) % 3;
            canvas.Alpha(x, y) = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(word(rng));
        }
    }
}

TEST(OutlineSmoothRowTest, VectorFormsDrawCellsExactlyAsTheScalarForm) {
    constexpr int kWidth = 70;
    constexpr int kHeight = 50;
    // Cell positions by the pitch and height: inside, across each edge and each corner, and
    // wider or taller than the surface.
    struct Placement {
        int x, y;
    };
    const auto placements = [](int pitch, int height) {
        // A cell is 2 * pitch pixels wide, so x = -pitch hangs its left half off the surface, and
        // a pitch above 35 is wider than the 70 pixels. The last entry ends at x = -pitch and y =
        // 0, wholly outside.
        return std::vector<Placement>{{3, 2},
                                      {-pitch, 5},
                                      {kWidth - pitch, 5},
                                      {10, -height / 2},
                                      {10, kHeight - height / 2},
                                      {-pitch / 2, -height / 3},
                                      {kWidth - pitch, kHeight - height / 3},
                                      {-3 * pitch, -height}};
    };
    // The fixed seed makes a failure repeatable. Levels and formats share this one generator, so
    // an added or removed draw changes the cases after it.
    std::mt19937 rng(20240611);
    for (SimdLevel level : VectorLevels()) {
        for (SurfaceFormat format : kAllFormats) {
            for (int trial = 0; trial < 40; ++trial) {
                const int pitch = std::uniform_int_distribution<int>(2, 48)(rng);
                const int height = std::uniform_int_distribution<int>(2, 44)(rng);
                GlyphRaster raster;
                RandomRaster(raster, pitch, height, rng);
                std::uniform_int_distribution<int> byte(0, 255);
                for (const Placement& at : placements(pitch, height)) {
                    const GlyphCell cell{at.x,
                                         at.y,
                                         pitch,
                                         height,
                                         static_cast<uint8_t>(byte(rng)),
                                         static_cast<uint8_t>(byte(rng)),
                                         static_cast<uint8_t>(byte(rng))};
                    GlyphCanvas expected(format, kWidth, kHeight);
                    RandomFill(expected, rng);
                    // Copied after the fill, because the composite works on what is already there
                    // and both runs must start from the same pixels and alphas.
                    GlyphCanvas actual = expected;
                    {
                        // Each cap lives in its own block, so the scalar one has ended before the
                        // vector one is set.
                        ScopedSimdLevel scalar(SimdLevel::kScalar);
                        testing::DrawStyle(testing::Style::kOutlineSmooth, true, expected, cell,
                                           raster);
                    }
                    {
                        ScopedSimdLevel vector(level);
                        testing::DrawStyle(testing::Style::kOutlineSmooth, true, actual, cell,
                                           raster);
                    }
                    // Turns false at the first differing pixel and stops both loops, so a bad cell
                    // reports once and not once per pixel. EXPECT lets the next placement still
                    // run.
                    bool same = true;
                    for (int y = 0; y < kHeight && same; ++y) {
                        for (int x = 0; x < kWidth && same; ++x) {
                            same = expected.Get(x, y) == actual.Get(x, y) &&
                                   expected.Alpha(x, y) == actual.Alpha(x, y);
                            EXPECT_TRUE(same)
                                << "level " << static_cast<int>(level) << " format " << format
                                << " cell " << pitch << "x" << height << " at " << at.x << ","
                                << at.y << ": pixel " << x << "," << y;
                        }
                    }
                    // The comparison above sees the picture alone; a vector store running past the
                    // end of a pixel row lands in the guard border and shows here.
                    ASSERT_TRUE(actual.GuardsIntact());
                }
            }
        }
    }
}

// One row straight from its planes: even pixels get the mask pattern `pattern` (nine bits of
// their 3 x 3 mask neighbourhood), odd pixels and the ring codes are random.
struct RowPlanes {
    static constexpr int kPixels = 256;
    // A row has 2 * kPixels = 512 pixels of two samples each, 1024 in all, plus one sample at
    // either side: 1026. The first pixel's neighbourhood reaches the one on the left.
    static constexpr ptrdiff_t kStride = 2 * 2 * kPixels + 2;
    // The 64 bytes after the third row keep wide loads near its end inside the buffer.
    std::vector<uint8_t> mask = std::vector<uint8_t>(3 * kStride + 64);
    std::vector<uint8_t> codes = std::vector<uint8_t>(3 * kStride + 64);

    RowPlanes(int pattern, std::mt19937& rng) {
        std::uniform_int_distribution<int> bit(0, 1);
        std::uniform_int_distribution<int> code(0, 3);
        for (ptrdiff_t i = 0; i < 3 * kStride; ++i) {
            mask[i] = static_cast<uint8_t>(bit(rng));
            // Codes are drawn independently of the mask, so the rows also meet pairs that
            // GlyphRing does not produce, such as an outside code under a set mask sample.
            codes[i] = static_cast<uint8_t>(code(rng));
        }
        // Runs after the random fill, which would otherwise overwrite the pattern. Steps by two
        // because neighbourhoods of adjacent pixels share a column: pixel 0 writes columns 0 to 2
        // and pixel 2 writes 4 to 6, while pixel 1 would need 2 to 4.
        for (int u = 0; u < 2 * kPixels; u += 2) {
            for (int j = 0; j < 9; ++j) {
                mask[(j / 3) * kStride + 1 + 2 * u + (j % 3) - 1] =
                    static_cast<uint8_t>(pattern >> j & 1);
            }
        }
    }
};

// Every old alpha and every 8-bit channel value under every mask cover, for each format.
TEST(OutlineSmoothRowTest, VectorRowsMatchTheScalarRowOverEveryAlphaAndChannel) {
    // A pattern for each cover 0 to 8 of the 8-level filter.
    std::vector<int> patterns(9, -1);
    // Tries all 512 settings of a 3 x 3 mask and keeps the lowest one found for each cover; -1
    // marks a cover not met yet. Bit j is row j / 3, column j % 3, the same order as in RowPlanes,
    // so a pattern gives the same cover there.
    for (int p = 0; p < 512; ++p) {
        uint8_t plane[3][3];
        for (int j = 0; j < 9; ++j) {
            plane[j / 3][j % 3] = static_cast<uint8_t>(p >> j & 1);
        }
        int& slot = patterns[Cover8(&plane[1][1], 3)];
        slot = slot < 0 ? p : slot;
    }
    std::mt19937 rng(7);
    for (SimdLevel level : VectorLevels()) {
        for (SurfaceFormat format : kAllFormats) {
            WithSurfaceFormat(format, [&](auto fmt) {
                using Fmt = decltype(fmt);
                // The routine is chosen by level directly, without a ScopedSimdLevel, so
                // VectorLevels must have left out the levels this processor can't run.
                const OutlineSmoothRowRoutine vector_row = OutlineSmoothAlphaRowFor<Fmt>(level);
                constexpr int n = 2 * RowPlanes::kPixels;
                for (int pattern : patterns) {
                    RowPlanes planes(pattern, rng);
                    std::uniform_int_distribution<int> byte(0, 255);
                    uint32_t samples[4];
                    GlyphFields<Fmt>::RingSamples(static_cast<uint8_t>(byte(rng)),
                                                  static_cast<uint8_t>(byte(rng)),
                                                  static_cast<uint8_t>(byte(rng)), samples);
                    for (int alpha = 0; alpha < 256; ++alpha) {
                        // 8-bit formats: pixel u holds channel values u / 2, 255 - u / 2 and
                        // a third one running faster, so every channel meets every value, and
                        // some 32-bit pixels a set top byte. 16-bit formats: any word.
                        std::vector<uint8_t> pixels(n * Fmt::kBytes);
                        std::uniform_int_distribution<uint32_t> word(0, 0xFFFF);
                        for (int u = 0; u < n; ++u) {
                            // Pixels u and u + 1 of an even u share v, so each value meets both
                            // the fixed pattern and a random mask. For u = 10 and alpha 100 the
                            // channels are 5, 250 and (185 + 100) mod 256 = 29. As 37 is odd, the
                            // third also takes all 256 values.
                            const auto v = static_cast<uint8_t>(u / 2);
                            const uint32_t p =
                                Fmt::kBytes == 2 ? word(rng)
                                                 : Fmt::Pack(v, static_cast<uint8_t>(255 - v),
                                                             static_cast<uint8_t>(v * 37 + alpha)) |
                                                       (u % 3 == 0 ? 0xFF000000u : 0);
                            Fmt::Store(pixels.data() + u * Fmt::kBytes,
                                       static_cast<typename Fmt::Pixel>(p));
                        }
                        std::vector<uint8_t> alphas(n, static_cast<uint8_t>(alpha));
                        // Both routines write in place, so the copies must be taken before the
                        // scalar run turns the originals into the expected result.
                        std::vector<uint8_t> vector_pixels = pixels;
                        std::vector<uint8_t> vector_alphas = alphas;
                        // Codes and mask point at the first sample of the middle row, past the
                        // left border sample, so that reads one row up or down and one sample left
                        // stay inside the planes.
                        const auto row = [&](std::vector<uint8_t>& p, std::vector<uint8_t>& a) {
                            return OutlineSmoothRow{p.data(),
                                                    a.data(),
                                                    planes.codes.data() + RowPlanes::kStride + 1,
                                                    planes.mask.data() + RowPlanes::kStride + 1,
                                                    RowPlanes::kStride,
                                                    n,
                                                    samples};
                        };
                        OutlineSmoothAlphaRowScalar<Fmt>(row(pixels, alphas));
                        vector_row(row(vector_pixels, vector_alphas));
                        // ASSERT returns from the lambda alone, so after a mismatch the loops go
                        // on with the next format.
                        ASSERT_EQ(pixels, vector_pixels)
                            << "level " << static_cast<int>(level) << " format " << format
                            << " pattern " << pattern << " alpha " << alpha;
                        ASSERT_EQ(alphas, vector_alphas) << "alpha " << alpha;
                    }
                }
            });
        }
    }
}

TEST(GlyphRingTest, CodesAndMaskFollowTheRingRuleOnRandomRasters) {
    std::vector<SimdLevel> levels = VectorLevels();
    // The scalar form is held to the rule as well, not just used as the reference; the trials take
    // the levels in turn.
    levels.push_back(SimdLevel::kScalar);
    std::mt19937 rng(99);
    for (int trial = 0; trial < 600; ++trial) {
        const SimdLevel level = levels[trial % levels.size()];
        ScopedSimdLevel cap(level);
        const int pitch = std::uniform_int_distribution<int>(1, 40)(rng);
        const int height = std::uniform_int_distribution<int>(1, 40)(rng);
        GlyphRaster raster;
        RandomRaster(raster, pitch, height, rng);
        const int region_width = 4 * pitch;
        // Even, from 0 to the full 2 * height. It is drawn independently of the span, which may
        // thus lie partly or wholly below the region.
        const int region_height = 2 * std::uniform_int_distribution<int>(0, height)(rng);
        // A span of whole pixels inside the cell; the region may end above its bottom.
        const int left = 2 * std::uniform_int_distribution<int>(0, 2 * pitch - 1)(rng);
        const int top = 2 * std::uniform_int_distribution<int>(0, height - 1)(rng);
        const GlyphSpan span{left, top,
                             2 * std::uniform_int_distribution<int>(left / 2 + 1, 2 * pitch)(rng),
                             2 * std::uniform_int_distribution<int>(top / 2 + 1, height)(rng)};
        GlyphRing ring;
        ring.Compute(raster, span, region_width, region_height);
        // Reads the raster without regard to the region, so a set sample just below its end still
        // colours the ones above. The rule looks two samples out, to a = -2 and region_width + 1,
        // which the margin must hold.
        const auto g = [&](int a, int b) { return *raster.At(a, b) != 0; };
        // Goes one sample beyond the half-open span on each side, because the 3 x 3 mask filter of
        // the edge pixels reads there.
        for (int b = span.top - 1; b <= span.bottom; ++b) {
            for (int a = span.left - 1; a <= span.right; ++a) {
                uint8_t expected = kRingOutside;
                if (a >= 0 && a < region_width && b >= 0 && b < region_height) {
                    // The nearest match wins, and diagonals don't count: around a lone sample at
                    // (10, 10), (11, 10) is grey, (12, 10) black and (11, 11) outside.
                    if (g(a, b)) {
                        expected = kRingGlyph;
                    } else if (g(a - 1, b) || g(a + 1, b) || g(a, b - 1) || g(a, b + 1)) {
                        expected = kRingGrey;
                    } else if (g(a - 2, b) || g(a + 2, b) || g(a, b - 2) || g(a, b + 2)) {
                        expected = kRingBlack;
                    }
                }
                ASSERT_EQ(*ring.At(a, b), expected)
                    << "level " << static_cast<int>(level) << " sample " << a << "," << b;
                ASSERT_EQ(*ring.MaskAt(a, b), expected != kRingOutside ? 1 : 0);
            }
        }
    }
}

}  // namespace
}  // namespace graphics
