/*
 * Checks grey conversion of whole surfaces with a 565 display: the surface in the display's format
 * changes, the 8888 one keeps its pixel, and the call returns 1 for both and for a surface never
 * created.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "graphics/grey_scale.h"
#include "surface_fixture.h"

namespace {

using graphics_test::PixelAt;
using graphics_test::SetPixel;

class GreyScaleSurface : public graphics_test::DisplayFixture {};

TEST_F(GreyScaleSurface, GreysSurfacesInTheDisplayFormatOnly) {
    ASSERT_EQ(Open("565"), 0);
    CDirectDrawSurface shown;
    ASSERT_EQ(shown.CreateCompatible(3, 2, kSurfaceSystemMemory), 0);
    SetPixel(shown, 0, 0, 0xF800);
    SetPixel(shown, 2, 1, 0xFFFF);
    CDirectDrawSurface other;
    ASSERT_EQ(other.Create(3, 2, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    SetPixel(other, 0, 0, 0x00FF0000);
    CDirectDrawSurface never_made;

    EXPECT_EQ(core::GreyScale(shown), 1);
    EXPECT_EQ(core::GreyScale(other), 1);
    EXPECT_EQ(core::GreyScale(never_made), 1);
    // Full red becomes level 82, stored as fields 10, 20 and 10.
    EXPECT_EQ(PixelAt(shown, 0, 0), 0x528Au);
    EXPECT_EQ(PixelAt(shown, 2, 1), 0xFFDFu);
    EXPECT_EQ(PixelAt(shown, 1, 0), 0u);
    EXPECT_EQ(PixelAt(other, 0, 0), 0x00FF0000u);
}

}  // namespace
