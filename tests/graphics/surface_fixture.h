// Small helpers of the surface tests: raw pixel access and random contents.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"

namespace graphics_test {

inline constexpr SurfaceFormat kAllFormats[] = {kSurfaceFormat555, kSurfaceFormat565,
                                                kSurfaceFormat888, kSurfaceFormat8888};

// The raw pixel value at (x, y): 16-bit words, 3 bytes as 0xRRGGBB, 32-bit words.
inline uint32_t PixelAt(CDirectDrawSurface& s, int x, int y) {
    const int bytes = graphics::BytesPerPixel(s.GetPixelFormat());
    const uint8_t* p = s.Lock() + y * s.GetPitch() + x * bytes;
    uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return v;
}

inline void SetPixel(CDirectDrawSurface& s, int x, int y, uint32_t v) {
    const int bytes = graphics::BytesPerPixel(s.GetPixelFormat());
    std::memcpy(s.Lock() + y * s.GetPitch() + x * bytes, &v, bytes);
}

inline void FillRandom(CDirectDrawSurface& s, std::mt19937& random) {
    uint8_t* p = s.Lock();
    const size_t n = static_cast<size_t>(s.GetPitch()) * s.GetHeight();
    for (size_t i = 0; i < n; ++i) {
        p[i] = static_cast<uint8_t>(random());
    }
}

// The surface's alpha plane with each byte drawn from: 0, 255, or anything, in about equal
// parts, so that whole 8-byte blocks of 0 and of 255 occur as well as mixed ones.
inline void FillMixedAlpha(CDirectDrawSurface& s, std::mt19937& random) {
    CAlphaMap& plane = s.GetAlphaMap();
    for (int y = 0; y < plane.GetHeight(); ++y) {
        uint8_t* row = plane.GetRow(y);
        int run_value = 0, run = 0;
        for (int x = 0; x < plane.GetWidth(); ++x) {
            if (run == 0) {
                const int kind = static_cast<int>(random() % 3);
                run_value = kind == 0 ? 0 : kind == 1 ? 255 : -1;
                run = 1 + static_cast<int>(random() % 9);
            }
            --run;
            row[x] = static_cast<uint8_t>(run_value >= 0 ? run_value : random());
        }
    }
}

// A fresh w x h surface of one grey, with a clean dirty rectangle.
inline void MakeGrey(CDirectDrawSurface& s, int w, int h, SurfaceFormat format, uint8_t grey) {
    s.Release();
    ASSERT_EQ(s.Create(w, h, kSurfaceSystemMemory, format), 0);
    s.Clear(grey, grey, grey);
    s.ClearDirtyRect();
}

// Fills the blend tables once for the whole test program.
class BlendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { BuildBlendTables(); }
};

}  // namespace graphics_test
