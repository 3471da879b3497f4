// Making a surface again at a size: its store is kept only where a new one would have been
// the same, and the surface then stands as after a creation but for its pixels.
#include <gtest/gtest.h>

#include "graphics/direct_draw_manager.h"
#include "graphics/surface_registry.h"
#include "surface_fixture.h"

namespace {

using graphics_test::PixelAt;
using graphics_test::SetPixel;

constexpr uint32_t kMark = 0x123456;

TEST(SurfaceRemake, KeepsTheStoreOnlyWhereANewOneWouldBeTheSame) {
    const struct {
        const char* what;
        int width;
        int height;
        uint32_t placement;
        SurfaceFormat format;
        bool kept;
    } cases[] = {
        {"same", 64, 32, kSurfaceSystemMemory, kSurfaceFormat8888, true},
        {"wider", 65, 32, kSurfaceSystemMemory, kSurfaceFormat8888, false},
        {"taller", 64, 33, kSurfaceSystemMemory, kSurfaceFormat8888, false},
        {"another format", 64, 32, kSurfaceSystemMemory, kSurfaceFormat565, false},
        {"another placement", 64, 32, kSurfaceVideoMemory, kSurfaceFormat8888, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDirectDrawSurface surface;
        ASSERT_EQ(surface.Create(64, 32, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        SetPixel(surface, 1, 1, kMark);
        surface.GetAlphaMap().Fill(7);
        surface.AddDirtyRect(0, 0, 8, 8);
        ASSERT_EQ(surface.Remake(c.width, c.height, c.placement, c.format), 0);
        EXPECT_EQ(surface.GetWidth(), c.width);
        EXPECT_EQ(surface.GetPixelFormat(), c.format);
        EXPECT_EQ(PixelAt(surface, 1, 1), c.kept ? kMark : 0u);  // a new store is zero
        EXPECT_EQ(surface.GetAlphaMap().GetRow(1)[1], 0);
        EXPECT_EQ(surface.GetAlphaMap().GetWidth(), c.width);
        EXPECT_FALSE(surface.IsDirty());
    }
}

// A plain creation makes a surface outside the registry and a compatible one a surface in
// it: a surface in the other state is made anew.
TEST(SurfaceRemake, KeepsTheStoreOnlyInTheSameRegistryState) {
    const SurfaceFormat display = GetDirectDrawManager().GetPixelFormatCode();
    GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
    CDirectDrawSurface compatible;
    ASSERT_EQ(compatible.CreateCompatible(16, 16, kSurfaceSystemMemory), 0);
    SetPixel(compatible, 0, 0, kMark);
    ASSERT_EQ(compatible.RemakeCompatible(16, 16, kSurfaceSystemMemory), 0);
    EXPECT_EQ(PixelAt(compatible, 0, 0), kMark);
    EXPECT_TRUE(IsSurfaceRegistered(&compatible));

    ASSERT_EQ(compatible.Remake(16, 16, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    EXPECT_EQ(PixelAt(compatible, 0, 0), 0u);
    EXPECT_FALSE(IsSurfaceRegistered(&compatible));
    SetPixel(compatible, 0, 0, kMark);
    ASSERT_EQ(compatible.RemakeCompatible(16, 16, kSurfaceSystemMemory), 0);
    EXPECT_EQ(PixelAt(compatible, 0, 0), 0u);
    EXPECT_TRUE(IsSurfaceRegistered(&compatible));
    compatible.Release();
    GetDirectDrawManager().SetPixelFormatCode(display);
}

}  // namespace
