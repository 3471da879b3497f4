/*
 * Runs the display manager on a headless window and checks which pixel layout it settles on and
 * how it looks after the surfaces made under it. Open, from the fixture, sets the layout, starts
 * the device and creates the fixture's primary, which fixes the format that later surfaces take.
 * Surfaces enter a global registry when they are made and leave it on release or destruction.
 * Reload and CheckSurfaceLost work on the registered surfaces, so the tests spoil pixels or drop
 * them first and then check what was rebuilt.
 */
#include "graphics/direct_draw_manager.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "display_fixture.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"
#include "surface_fixture.h"

namespace {

using graphics_test::PixelAt;
using graphics_test::SetPixel;

// Only the test suite's name; the manager under test is CDirectDrawManager, reached through
// GetDirectDrawManager.
class DirectDrawManager : public graphics_test::DisplayFixture {};

// A display has to be open first, because without one even a known layout is classified as format
// 0.
TEST_F(DirectDrawManager, ClassifiesTheLayoutByBitsAndMasks) {
    ASSERT_EQ(Open("8888"), 0);
    // The bit count and all three masks must match together: the 565 masks with 32 bits are no
    // known layout, nor are the 24-bit masks in reverse order.
    const struct {
        int bits;
        uint32_t r, g, b;
        SurfaceFormat expected;
    } cases[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, kSurfaceFormat8888},
        {24, 0xFF0000, 0xFF00, 0xFF, kSurfaceFormat888},
        {16, 0xF800, 0x7E0, 0x1F, kSurfaceFormat565},
        {16, 0x7C00, 0x3E0, 0x1F, kSurfaceFormat555},
        {16, 0x1F, 0x7E0, 0xF800, kSurfaceFormatNone},  // blue and red swapped
        {16, 0xF00, 0xF0, 0xF, kSurfaceFormatNone},
        {24, 0xFF, 0xFF00, 0xFF0000, kSurfaceFormatNone},
        {32, 0xF800, 0x7E0, 0x1F, kSurfaceFormatNone},
        {8, 0xE0, 0x1C, 0x3, kSurfaceFormatNone},
        {8, 0, 0, 0, kSurfaceFormatNone},
    };
    CDirectDrawManager& manager = GetDirectDrawManager();
    for (const auto& c : cases) {
        EXPECT_EQ(manager.ClassifyPixelFormat({c.bits, c.r, c.g, c.b}), c.expected)
            << c.bits << " " << std::hex << c.r;
    }
    // Told to run without a display, every layout is format 0.
    EXPECT_EQ(manager.Init(window_.get(), 64, 32, 0, 1), 1);
    EXPECT_EQ(manager.ClassifyPixelFormat({32, 0xFF0000, 0xFF00, 0xFF}), kSurfaceFormatNone);
}

TEST_F(DirectDrawManager, ThePrimaryTakesTheLayoutTheSettingAsksFor) {
    const struct {
        const char* setting;
        SurfaceFormat expected;
    } cases[] = {{"8888", kSurfaceFormat8888},
                 {"888", kSurfaceFormat888},
                 {"565", kSurfaceFormat565},
                 {"555", kSurfaceFormat555},
                 {"bogus", kSurfaceFormat8888}};
    CDirectDrawManager& manager = GetDirectDrawManager();
    // Each turn opens the device anew in the same process, so a format left from the turn before
    // would show. An unknown setting falls back to 8888.
    for (const auto& c : cases) {
        ASSERT_EQ(Open(c.setting), 0) << c.setting;
        CDirectDrawSurface primary;
        EXPECT_EQ(manager.CreatePrimarySurface(&primary), 0);
        EXPECT_EQ(manager.GetPixelFormatCode(), c.expected) << c.setting;
        EXPECT_EQ(primary.GetPixelFormat(), c.expected);
        EXPECT_EQ(primary.IsPrimary(), 1);
        EXPECT_EQ(primary.GetMemoryCaps(), kSurfaceVideoMemory);
        EXPECT_TRUE(IsSurfaceRegistered(&primary));

        CDirectDrawSurface surface;
        // No format is passed: the surface takes the one set by the primary, so the primary has to
        // be created first.
        EXPECT_EQ(manager.CreateSurface(&surface, 8, 4, kSurfaceSystemMemory), 0);
        EXPECT_EQ(surface.GetPixelFormat(), c.expected);
        EXPECT_TRUE(IsSurfaceRegistered(&surface));
    }
}

TEST_F(DirectDrawManager, WithoutADisplayNoPrimaryAndFormat0Surfaces) {
    CDirectDrawManager& manager = GetDirectDrawManager();
    // Without a window the device can't be opened, which has its own code, apart from the 1 for a
    // run that was told to do without.
    EXPECT_EQ(manager.Init(nullptr, 64, 32, 0, 0), CDirectDrawManager::kOpenFailed);
    EXPECT_EQ(manager.GetDirectDraw(), nullptr);
    CDirectDrawSurface primary;
    EXPECT_EQ(manager.CreatePrimarySurface(&primary), 1);
    EXPECT_FALSE(IsSurfaceRegistered(&primary));

    EXPECT_EQ(manager.Init(window_.get(), 64, 32, 0, 1), 1);
    EXPECT_EQ(manager.GetPixelFormatCode(), kSurfaceFormatNone);
    EXPECT_EQ(manager.CreatePrimarySurface(&primary), 1);
    CDirectDrawSurface surface;
    // Surfaces can still be made in this state; they keep their size and have format 0.
    EXPECT_EQ(manager.CreateSurface(&surface, 8, 4, kSurfaceSystemMemory), 0);
    EXPECT_EQ(surface.GetPixelFormat(), kSurfaceFormatNone);
    EXPECT_EQ(surface.GetWidth(), 8);
    // Rebuilds do nothing in format 0.
    surface.AddDirtyRect(0, 0, 1, 1);
    manager.Reload();
    manager.CheckSurfaceLost();
    // A rebuild would clear the mark, as the reload test shows, so its survival proves that
    // neither call touched the surface.
    EXPECT_EQ(surface.IsDirty(), 1);
}

TEST_F(DirectDrawManager, TheRegistryHoldsEachLiveSurfaceOnce) {
    ASSERT_EQ(Open("565"), 0);
    // Open has registered the fixture's primary; clearing makes the counts below start from zero.
    ClearSurfaceRegistry();
    CDirectDrawSurface a;
    CDirectDrawSurface b;
    UnregisterSurface(&a);  // empty registry: nothing happens
    EXPECT_EQ(GetSurfaceRegistryCount(), 0);
    RegisterSurface(&a);
    // Registering twice must not add a second entry, or one removal would leave a pointer to a
    // dead surface behind.
    RegisterSurface(&a);
    RegisterSurface(&b);
    EXPECT_EQ(GetSurfaceRegistryCount(), 2);
    UnregisterSurface(&a);
    EXPECT_EQ(GetSurfaceRegistryCount(), 1);
    EXPECT_FALSE(IsSurfaceRegistered(&a));
    {
        CDirectDrawSurface scoped;
        // CreateCompatible takes the display's format and registers the surface itself; with b
        // that makes two.
        EXPECT_EQ(scoped.CreateCompatible(4, 4, kSurfaceSystemMemory), 0);
        EXPECT_EQ(scoped.GetPixelFormat(), kSurfaceFormat565);
        EXPECT_EQ(scoped.IsDirty(), 0);
        EXPECT_EQ(GetSurfaceRegistryCount(), 2);
    }
    EXPECT_EQ(GetSurfaceRegistryCount(), 1);  // the destructor took it out
    b.Create(2, 2, kSurfaceSystemMemory, kSurfaceFormat565);
    // Release takes the surface out at once, without waiting for the destructor.
    b.Release();
    EXPECT_EQ(GetSurfaceRegistryCount(), 0);
    // A zero side is refused with 1, and a surface that failed must not stay in the registry for a
    // later rebuild.
    EXPECT_EQ(a.CreateCompatible(0, 4, kSurfaceSystemMemory), 1);
    EXPECT_FALSE(IsSurfaceRegistered(&a));
}

TEST_F(DirectDrawManager, ASurfaceThatCannotBeLoadedIsNotRegistered) {
    ASSERT_EQ(Open("8888"), 0);
    CDirectDrawSurface surface;
    // Load returns 0 on success and 1 here, where no such file exists in the work folder.
    EXPECT_EQ(surface.Load("missing.png", nullptr), 1);
    EXPECT_EQ(surface.GetSurface(), nullptr);
    EXPECT_FALSE(IsSurfaceRegistered(&surface));
}

// Reload after a display change: the primary is classified again, every picture is read
// again through the reader it was loaded with, blank surfaces come back blank.
TEST_F(DirectDrawManager, ReloadRebuildsPicturesThroughTheirOwnReaderAndBlanksTheRest) {
    ASSERT_EQ(Open("565"), 0);
    CDirectDrawManager& manager = GetDirectDrawManager();
    WriteFile("disk.png", graphics_test::RowPng({0xFF0000, 0x0000FF}));
    WriteFile("pictures.arc",
              graphics_test::OneEntryArchive("arc.png", graphics_test::RowPng({0x00FF00})));
    // Reload reads through this archive again, so it has to stay open as long as surfaces loaded
    // from it may be rebuilt.
    CArcFile archive;
    ASSERT_EQ(archive.Open(PathOf("pictures.arc").c_str()), 1);

    CDirectDrawSurface blank;
    ASSERT_EQ(manager.CreateSurface(&blank, 3, 2, kSurfaceSystemMemory), 0);
    CDirectDrawSurface from_disk;
    ASSERT_EQ(from_disk.Load("disk.png", nullptr), 0);
    CDirectDrawSurface from_archive;
    ASSERT_EQ(
        manager.CreateSurfaceFromImage(&from_archive, "arc.png", kSurfaceSystemMemory, &archive),
        0);
    for (CDirectDrawSurface* s : {&blank, &from_disk, &from_archive}) {
        // None of the pixels expected after the reload is 0x1234, so a surface that was skipped
        // can't pass.
        SetPixel(*s, 0, 0, 0x1234);
        s->AddDirtyRect(0, 0, 1, 1);
    }

    manager.Reload();
    EXPECT_EQ(primary_.IsPrimary(), 1);
    EXPECT_EQ(manager.GetPixelFormatCode(), kSurfaceFormat565);
    EXPECT_EQ(PixelAt(blank, 0, 0), 0u);
    EXPECT_EQ(blank.GetWidth(), 3);
    EXPECT_EQ(blank.GetHeight(), 2);
    // In 565 red fills the top five bits (0xF800), blue the low five (0x001F) and green the six
    // between (0x07E0).
    EXPECT_EQ(PixelAt(from_disk, 0, 0), 0xF800u);
    EXPECT_EQ(PixelAt(from_disk, 1, 0), 0x001Fu);
    EXPECT_EQ(PixelAt(from_archive, 0, 0), 0x07E0u);
    EXPECT_EQ(from_archive.IsDirty(), 0);
    // The primary and the three surfaces: a rebuild neither drops entries nor adds them twice.
    EXPECT_EQ(GetSurfaceRegistryCount(), 4);

    // A picture that can no longer be read leaves its surface without pixels.
    std::remove(PathOf("disk.png").c_str());
    // The failed read must not stop the pass, so the archive's picture is still rebuilt.
    manager.Reload();
    EXPECT_EQ(from_disk.GetSurface(), nullptr);
    EXPECT_NE(from_archive.GetSurface(), nullptr);
}

// After a mode switch only surfaces that cannot be restored are made again.
TEST_F(DirectDrawManager, CheckSurfaceLostRebuildsOnlyWhatCannotBeRestored) {
    ASSERT_EQ(Open("8888"), 0);
    CDirectDrawManager& manager = GetDirectDrawManager();
    WriteFile("pictures.arc",
              graphics_test::OneEntryArchive("arc.png", graphics_test::RowPng({0x102030})));
    CArcFile archive;
    ASSERT_EQ(archive.Open(PathOf("pictures.arc").c_str()), 1);

    CDirectDrawSurface kept;
    ASSERT_EQ(manager.CreateSurface(&kept, 2, 2, kSurfaceSystemMemory), 0);
    SetPixel(kept, 1, 1, 0x00ABCDEF);
    CDirectDrawSurface lost_blank;
    ASSERT_EQ(manager.CreateSurface(&lost_blank, 5, 3, kSurfaceSystemMemory), 0);
    // ReleaseSurface drops the pixels only. The size, the file name and the registry entry stay,
    // and the rebuild needs them; Release would take the surface out of the registry.
    lost_blank.ReleaseSurface();
    CDirectDrawSurface lost_picture;
    ASSERT_EQ(lost_picture.Load("arc.png", &archive), 0);
    lost_picture.ReleaseSurface();

    manager.CheckSurfaceLost();
    // Its pixels were still there, so it must come through with its contents, where Reload would
    // have blanked it.
    EXPECT_EQ(PixelAt(kept, 1, 1), 0x00ABCDEFu);
    // ASSERT, because the pixel checks below need a surface to read from.
    ASSERT_NE(lost_blank.GetSurface(), nullptr);
    EXPECT_EQ(lost_blank.GetWidth(), 5);
    // The last pixel of 5 by 3, which shows that the full size was made again and blanked.
    EXPECT_EQ(PixelAt(lost_blank, 4, 2), 0u);
    ASSERT_NE(lost_picture.GetSurface(), nullptr);
    EXPECT_EQ(PixelAt(lost_picture, 0, 0), 0x102030u);
    EXPECT_EQ(lost_picture.GetFileName(), "arc.png");
    EXPECT_EQ(GetSurfaceRegistryCount(), 4);  // with the primary
}

}  // namespace
