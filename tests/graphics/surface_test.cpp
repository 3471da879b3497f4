/*
 * Builds small surfaces, draws on them and compares the results with exact expected values: return
 * codes, stored pixels, dirty rectangles and the addresses of pixel memory. Each test makes its
 * own surfaces, so the tests do not depend on one another's order; the one piece of shared state
 * is the present callback, which the last test sets and clears again. Several tests loop over the
 * pixel formats, and the fill and picture tests share one table of expected pixels. Create, Clear,
 * FillRect and the blits answer 0 on success and another number for a refusal, so a changed code
 * breaks callers that tell refusals apart.
 */
#include "graphics/direct_draw_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "graphics/present_callback.h"
#include "platform/window_messages.h"
#include "surface_fixture.h"

namespace {

using graphics_test::kAllFormats;
using graphics_test::PixelAt;

// Red 255, green 128, blue 7 as each format stores it.
const struct {
    // The 16-bit values follow from dropping low bits. In 555, red 255 >> 3 = 31 at bit 10 gives
    // 0x7C00, green 128 >> 3 = 16 at bit 5 gives 0x200, and blue 7 >> 3 = 0, together 0x7E00. In
    // 565, green keeps six bits: 128 >> 2 = 32 at bit 5 gives 0x400, added to red's 0xF800.
    SurfaceFormat format;
    uint32_t pixel;
} kRed255Green128Blue7[] = {{kSurfaceFormat555, 0x7E00},
                            {kSurfaceFormat565, 0xFC00},
                            {kSurfaceFormat888, 0xFF8007},
                            {kSurfaceFormat8888, 0x00FF8007}};

// The getters must answer before any Create, with zero sizes and no pixel store behind them.
TEST(Surface, FreshSurfaceIsEmptyFormatZero) {
    CDirectDrawSurface s;
    EXPECT_EQ(s.GetPixelFormat(), kSurfaceFormatNone);
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_EQ(s.GetHeight(), 0);
    EXPECT_EQ(s.GetPitch(), 0);
    EXPECT_EQ(s.GetMemoryCaps(), kSurfaceSystemMemory);
    EXPECT_EQ(s.IsDirty(), 0);
    EXPECT_EQ(s.GetSurface(), nullptr);
    EXPECT_EQ(s.GetHandlerName(), "CDirectDrawSurface");
}

TEST(Surface, CreateReportsThePictureSizeAndAnExactPitch) {
    for (SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(800, 600, kSurfaceSystemMemory, format), 0);
        EXPECT_EQ(s.GetWidth(), 800);
        EXPECT_EQ(s.GetHeight(), 600);
        // Rows carry no padding here: a two-byte format has a pitch of exactly 1600 bytes at width
        // 800.
        EXPECT_EQ(s.GetPitch(), 800 * graphics::BytesPerPixel(format));
        EXPECT_EQ(s.GetPixelFormat(), format);
        EXPECT_EQ(s.HasAlpha(), 1);
        EXPECT_EQ(s.GetAlphaMap().GetWidth(), 800);
        EXPECT_EQ(s.GetAlphaMap().GetHeight(), 600);
        EXPECT_EQ(s.GetSurfaceDesc()->height, 600);
        // The pixels and the two spare rows below them are zero.
        const uint8_t* p = s.Lock();
        // 602 is the height plus the two spare rows. The step of 97 shares no factor with 2, 3 or
        // 4, so the samples fall on each byte position of a pixel in turn; since the steps can
        // miss the very last byte, that one is checked after the loop.
        for (size_t i = 0; i < size_t(s.GetPitch()) * 602; i += 97) {
            ASSERT_EQ(p[i], 0);
        }
        EXPECT_EQ(p[size_t(s.GetPitch()) * 602 - 1], 0);
    }
}

// Create on a surface that already has pixels answers 1 and changes neither size, format nor
// contents. A caller that wants another size has to call Release first.
TEST(Surface, SecondCreateKeepsTheOldPixels) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    s.Clear(1, 2, 3);
    EXPECT_EQ(s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat565), 1);
    EXPECT_EQ(s.GetWidth(), 4);
    EXPECT_EQ(PixelAt(s, 3, 3), 0x010203u);
}

TEST(Surface, CreateRefusesImpossibleSizes) {
    CDirectDrawSurface s;
    EXPECT_EQ(s.Create(0, 10, kSurfaceSystemMemory, kSurfaceFormat8888), kSurfaceInvalidParams);
    EXPECT_EQ(s.Create(10, 10, kSurfaceSystemMemory, static_cast<SurfaceFormat>(16)),
              kSurfaceInvalidParams);
    // 70000 * 70000 is 4.9 billion pixels, more than 32 bits can count, so a size computed in 32
    // bits would wrap to a smaller number. The request must fail as too large, and not as an
    // invalid parameter.
    EXPECT_EQ(s.Create(70000, 70000, kSurfaceSystemMemory, kSurfaceFormat8888),
              kSurfaceOutOfMemory);
    EXPECT_EQ(s.GetSurface(), nullptr);
}

// The dirty area is one rectangle that grows to the smallest one covering both additions: left
// min(10, 5) = 5, top min(10, 15) = 10, right max(20, 12) = 20, bottom max(20, 40) = 40.
TEST(Surface, DirtyRectangleWidens) {
    CDirectDrawSurface s;
    s.AddDirtyRect(10, 10, 20, 20);
    s.AddDirtyRect(5, 15, 12, 40);
    SurfaceRect r;
    s.GetDirtyRect(&r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 40);
    s.ClearDirtyRect();
    EXPECT_EQ(s.IsDirty(), 0);
    // After a clear the next rectangle stands alone. If the old edges survived, left would still
    // be 5 here.
    s.AddDirtyRect(30, 30, 31, 31);
    s.GetDirtyRect(&r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.bottom, 31);
    s.ClearDirtyRect();
    // An empty rectangle must not count as dirt, even though its corner is a valid position.
    s.AddDirtyRect(0, 0, 0, 0);
    EXPECT_EQ(s.IsDirty(), 0);
}

TEST(Surface, FillBuildsThePixelOfEachFormat) {
    for (const auto& c : kRed255Green128Blue7) {
        CDirectDrawSurface s;
        s.Create(3, 3, kSurfaceSystemMemory, c.format);
        // Starting from all ones shows that the fill writes the whole pixel, including the top
        // byte of 8888, which has to end as 0.
        graphics_test::SetPixel(s, 0, 0, 0xFFFFFFFF);
        ASSERT_EQ(s.Clear(255, 128, 7), 0);
        EXPECT_EQ(PixelAt(s, 0, 0), c.pixel) << c.format;
        EXPECT_EQ(PixelAt(s, 2, 2), c.pixel) << c.format;
    }
}

TEST(Surface, FillClipsAndMarksTheClippedRectangle) {
    for (SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface s;
        s.Create(16, 16, kSurfaceSystemMemory, format);
        // Right and bottom are exclusive: starting at -10 with a size of 20 leaves 0 to 10, so
        // pixel 9 is filled and pixel 10 is not.
        ASSERT_EQ(s.FillRect(-10, -10, 20, 20, 255, 255, 255), 0);
        SurfaceRect r;
        s.GetDirtyRect(&r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 10);
        EXPECT_EQ(r.bottom, 10);
        EXPECT_NE(PixelAt(s, 9, 9), 0u);
        EXPECT_EQ(PixelAt(s, 10, 9), 0u);
        EXPECT_EQ(PixelAt(s, 9, 10), 0u);
        s.ClearDirtyRect();
        // Column 16 is the first one outside a 16-pixel surface, so nothing is left after
        // clipping. Such a call answers 2 and must leave the surface not dirty.
        EXPECT_EQ(s.FillRect(16, 0, 4, 4, 1, 1, 1), 2);
        EXPECT_EQ(s.FillRect(0, 0, 0, 4, 1, 1, 1), 2);
        EXPECT_EQ(s.IsDirty(), 0);
    }
}

TEST(Surface, ReleasedSurfaceDrawsNothingAndCannotBeLocked) {
    CDirectDrawSurface s, other;
    s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat565);
    other.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat565);
    s.Release();
    // Release gives up the pixels, the alpha plane and the file name, but the format stays
    // readable.
    EXPECT_EQ(s.GetPixelFormat(), kSurfaceFormat565);
    EXPECT_EQ(s.Lock(), nullptr);
    EXPECT_EQ(s.GetSurfaceDesc()->pixels, nullptr);
    EXPECT_EQ(s.Clear(1, 2, 3), 3);
    EXPECT_EQ(s.Blt(0, 0, 8, 8, &other, 0, 0, 0), 3);
    EXPECT_EQ(other.Blt(0, 0, 8, 8, &s, 0, 0, 2), 3);
    // BitBltAlpha reports a source without pixels as 5, where Blt reports 3.
    EXPECT_EQ(other.BitBltAlpha(0, 0, 8, 8, &s, 0, 0, 128), 5);
    EXPECT_EQ(s.GetFileName(), "");
    EXPECT_TRUE(s.GetAlphaMap().IsEmpty());
    // It can be made again.
    EXPECT_EQ(s.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat565), 0);
    EXPECT_NE(s.Lock(), nullptr);
}

TEST(Surface, FormatZeroWorksOnThePicture) {
    CDirectDrawSurface never;
    EXPECT_EQ(never.Clear(1, 2, 3), 0);
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(5, 2, kSurfaceSystemMemory, kSurfaceFormatNone), 0);
    EXPECT_EQ(s.GetWidth(), 5);
    // In format zero the pixels lie in the picture, whose rows are padded to four bytes: 5 * 3 =
    // 15 becomes 16. The formats with a surface store use an exact pitch instead.
    EXPECT_EQ(s.GetPitch(), 16);
    EXPECT_EQ(s.Clear(10, 20, 30), 0);
    // Bytes are stored blue, green, red, so the arguments 10, 20, 30 come back in reverse.
    const uint8_t* p = s.GetPixelPtr(4, 1);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
}

TEST(Surface, AttachDescribesTheStoreCompletely) {
    CDirectDrawSurface s;
    s.Attach(graphics::PixelStore::Make(320, 240, kSurfaceFormat565));
    EXPECT_EQ(s.GetWidth(), 320);
    EXPECT_EQ(s.GetHeight(), 240);
    EXPECT_EQ(s.GetPitch(), 640);
    EXPECT_EQ(s.GetPixelFormat(), kSurfaceFormat565);
    EXPECT_EQ(s.GetMemoryCaps(), kSurfaceSystemMemory);
    EXPECT_NE(s.Lock(), nullptr);
    EXPECT_EQ(s.GetSurfaceDesc()->pixels, s.Lock());
    EXPECT_EQ(s.Clear(255, 255, 255), 0);
    // No alpha plane came with it: alpha blits from it draw nothing.
    CDirectDrawSurface target;
    target.Create(320, 240, kSurfaceSystemMemory, kSurfaceFormat565);
    // The blend answers 0 although it draws nothing, so the return code alone does not show that
    // pixels changed.
    EXPECT_EQ(target.Blt(0, 0, 320, 240, &s, 0, 0, 2), 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 0u);
}

TEST(Surface, SwapPixelsExchangesTheMemoryOfTheSameSizeOnly) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(4, 3, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    const size_t size = s.GetSurface()->ByteCount();
    // 80 bytes: four pixels of four bytes in three rows plus the two spare ones. SwapPixels needs
    // this full size, spare rows included.
    ASSERT_EQ(size, 4u * 4 * (3 + 2));
    uint8_t* before = s.Lock();
    auto other = std::make_unique<uint8_t[]>(size);
    // Row 1 starts at byte 16 and pixel 1 four bytes later, so this is the lowest byte of pixel
    // (1, 1), read back as 0x99.
    other[4 * 4 + 4] = 0x99;  // pixel (1, 1)
    uint8_t* incoming = other.get();

    // Memory of another size is refused and both sides stay as they were.
    auto small = std::make_unique<uint8_t[]>(size - 1);
    EXPECT_FALSE(s.SwapPixels(small, size - 1));
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(s.Lock(), before);

    ASSERT_TRUE(s.SwapPixels(other, size));
    // Ownership changes hands both ways: the caller's pointer now holds the surface's former
    // memory, and the surface owns the incoming block. The description must follow at once, or
    // code drawing through it would write into memory the surface no longer owns.
    EXPECT_EQ(other.get(), before);
    EXPECT_EQ(s.Lock(), incoming);
    EXPECT_EQ(s.GetSurfaceDesc()->pixels, incoming);
    EXPECT_EQ(PixelAt(s, 1, 1), 0x99u);
    // Drawing and blitting go to the new memory.
    CDirectDrawSurface target;
    ASSERT_EQ(target.Create(4, 3, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    EXPECT_EQ(target.Blt(0, 0, 4, 3, &s, 0, 0, 0), 0);
    EXPECT_EQ(PixelAt(target, 1, 1), 0x99u);

    CDirectDrawSurface empty;
    // A surface without a store has no size to match, so it refuses the memory.
    EXPECT_FALSE(empty.SwapPixels(other, size));
}

// RestoreFrom copies again only what was written since it last ran; whatever wrote into the
// copy or into its source, the copy must come out equal to the source, all of it dirty.
TEST(Surface, RestoreFromGivesTheSourceBackAfterEveryKindOfWrite) {
    constexpr int kW = 48;
    constexpr int kH = 20;
    std::mt19937 random(5);
    CDirectDrawSurface source, other, sprite, target;
    // Different random contents in each surface make a missed or misplaced copy show up in the
    // byte comparison.
    for (CDirectDrawSurface* s : {&source, &other, &sprite, &target}) {
        ASSERT_EQ(s->Create(kW, kH, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
        graphics_test::FillRandom(*s, random);
    }
    // An opaque sprite makes sure the blends really change the target; a transparent one would
    // leave nothing to restore.
    sprite.GetAlphaMap().Fill(255);
    const struct {
        const char* what;
        // The writes capture the surfaces by reference and run in table order. Changes to the
        // source stay for the later cases, which is why each comparison is with the source as it
        // is by then.
        std::function<void()> write;
    } cases[] = {
        {"nothing", [] {}},
        {"an alpha blit", [&] { target.BitBltAlpha(3, 4, 10, 6, &sprite, 0, 0, 255); }},
        {"a blend through Blt", [&] { target.Blt(30, 10, 9, 9, &sprite, 2, 2, 2); }},
        {"a copy", [&] { target.Blt(-5, 12, 20, 20, &other, 0, 0, 0); }},
        {"a colour-keyed copy", [&] { target.Blt(40, 0, 8, 20, &other, 1, 0, 1); }},
        {"two blits far apart",
         [&] {
             // The two blits touch opposite corners, so both areas have to be remembered, not just
             // the later one.
             target.InnerAlphaBlt(0, 0, 4, 4, &sprite, 0, 0);
             target.InnerAlphaBlt(44, 16, 4, 4, &sprite, 0, 0);
         }},
        {"a fill", [&] { target.FillRect(5, 5, 3, 3, 255, 0, 0); }},
        {"a lock", [&] { std::memset(target.Lock() + 7, 0x5A, 9); }},
        {"a line", [&] { target.DrawLine(0, 0, 47, 19, 200); }},
        {"the source filled", [&] { source.FillRect(20, 1, 6, 6, 0, 0, 255); }},
        {"the source locked", [&] { source.Lock()[3] ^= 0xFF; }},
        {"another source in between", [&] { target.RestoreFrom(&other); }},
        {"the copy made again",
         [&] {
             // The new memory holds none of the earlier copy, so what was known about the old
             // pixels must not let RestoreFrom skip anything.
             target.Release();
             target.Create(kW, kH, kSurfaceSystemMemory, kSurfaceFormat8888);
         }},
    };
    // This first copy sets the starting point, so that the case with no write at all really tests
    // a repeat with nothing changed.
    ASSERT_EQ(target.RestoreFrom(&source), 0);
    const size_t bytes = static_cast<size_t>(target.GetPitch()) * kH;
    for (const auto& c : cases) {
        c.write();
        // Clearing here means the full rectangle checked below comes from RestoreFrom and not from
        // the write before it.
        target.ClearDirtyRect();
        ASSERT_EQ(target.RestoreFrom(&source), 0) << c.what;
        // The table treats Lock as a possible write, so reading through it here could itself cause
        // the next full copy and hide a write that went unnoticed. ReadPixels keeps the check out
        // of that.
        EXPECT_EQ(std::memcmp(target.ReadPixels(), source.ReadPixels(), bytes), 0) << c.what;
        SurfaceRect dirty;
        target.GetDirtyRect(&dirty);
        EXPECT_TRUE(dirty.left == 0 && dirty.top == 0 && dirty.right == kW && dirty.bottom == kH)
            << c.what;
    }
    // Without a source nothing is copied, as Blt answers.
    EXPECT_EQ(target.RestoreFrom(nullptr), 3);
}

TEST(Surface, CopyFromDibConvertsAndChecksTheSize) {
    CDIB picture;
    picture.Create(4, 2, 1, 24);
    uint8_t* p = picture.GetPixelPtr(1, 1);
    p[0] = 7;    // blue
    p[1] = 128;  // green
    p[2] = 255;  // red
    for (const auto& c : kRed255Green128Blue7) {
        CDirectDrawSurface s;
        s.Create(4, 2, kSurfaceSystemMemory, c.format);
        ASSERT_EQ(s.CopyFromDIB(picture), 0);
        EXPECT_EQ(PixelAt(s, 1, 1), c.pixel);
        EXPECT_EQ(s.IsDirty(), 1);
        CDirectDrawSurface wider;
        // One column more than the picture is enough for a refusal: the copy neither scales nor
        // fills part of the surface, and marks nothing dirty.
        wider.Create(5, 2, kSurfaceSystemMemory, c.format);
        EXPECT_EQ(wider.CopyFromDIB(picture), 1);
        EXPECT_EQ(wider.IsDirty(), 0);
    }
}

TEST(Surface, PicturesGoThroughEveryFormatAndBack) {
    // 24 -> format -> 24 keeps the high bits of each channel, widened again on the way back;
    // a second round trip changes nothing more.
    CDIB picture;
    picture.Create(64, 4, 1, 24);
    for (int x = 0; x < 64; ++x) {
        uint8_t* p = picture.GetPixelPtr(x, 0);
        // The three channels run differently, so swapped channels would be noticed: blue climbs
        // from 0 to 252, green falls from 255 to 3, and red wraps at 256, as at x = 7, where 259
        // is stored as 3.
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(255 - x * 4);
        p[2] = static_cast<uint8_t>(x * 37);
    }
    for (SurfaceFormat format : kAllFormats) {
        CDirectDrawSurface s;
        s.Create(64, 4, kSurfaceSystemMemory, format);
        s.CopyFromDIB(picture);
        CDIB back;
        back.Create(64, 4, 1, 24);
        ASSERT_EQ(back.CopyFromSurface(s), 0);
        // The number of low bits left out of the comparison. Five-bit channels lose three; the
        // same shift serves for green in 565, which loses only two.
        const int loss = format == kSurfaceFormat555 ? 3 : format == kSurfaceFormat565 ? 3 : 0;
        for (int x = 0; x < 64; ++x) {
            for (int i = 0; i < 3; ++i) {
                const int got = back.GetPixelPtr(x, 0)[i], want = picture.GetPixelPtr(x, 0)[i];
                EXPECT_EQ(got >> loss, want >> loss) << format << " x" << x << " ch" << i;
            }
        }
        CDirectDrawSurface again;
        again.Create(64, 4, kSurfaceSystemMemory, format);
        again.CopyFromDIB(back);
        // The widened values must narrow to the same stored bits, so the second surface matches
        // the first byte for byte over its four rows.
        EXPECT_EQ(std::memcmp(again.Lock(), s.Lock(), s.GetPitch() * 4), 0) << format;
        CDIB narrow;
        narrow.Create(63, 4, 1, 24);
        EXPECT_EQ(narrow.CopyFromSurface(s), 1);
    }
}

TEST(Surface, WhiteStaysWhiteThrough16Bits) {
    for (SurfaceFormat format : {kSurfaceFormat555, kSurfaceFormat565}) {
        CDirectDrawSurface s;
        s.Create(1, 1, kSurfaceSystemMemory, format);
        s.Clear(255, 255, 255);
        CDIB back;
        back.Create(1, 1, 1, 24);
        back.CopyFromSurface(s);
        for (int i = 0; i < 3; ++i) {
            // A plain shift back would give 31 << 3 = 248, or 63 << 2 = 252 for green in 565, and
            // white would darken. The widening has to fill the low bits too.
            EXPECT_EQ(back.GetPixelPtr(0, 0)[i], 255);
        }
    }
}

TEST(Surface, PaintMessageOnlyConcernsTheBackBuffer) {
    CDirectDrawSurface s;
    s.Create(10, 10, kSurfaceSystemMemory, kSurfaceFormat8888);
    EXPECT_EQ(s.OnMessage(nullptr, platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(s.IsDirty(), 0);
    s.SetBackBuffer(1);
    // A small rectangle first, so that the other message can be seen to leave it alone and the
    // paint message to widen it to the whole surface.
    s.AddDirtyRect(2, 2, 3, 3);
    EXPECT_EQ(s.OnMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 0);
    SurfaceRect r;
    s.GetDirtyRect(&r);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(s.OnMessage(nullptr, platform::WM_PAINT, 0, 0), 0);
    s.GetDirtyRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 10);
}

TEST(Surface, PaintMessagePresentsThroughTheApplicationsCallback) {
    CDirectDrawSurface s;
    s.Create(10, 10, kSurfaceSystemMemory, kSurfaceFormat8888);
    s.SetBackBuffer(1);
    int presents = 0;
    // The callback is set for the program and not on the surface, so it outlives s. It refers to
    // the local counter and therefore has to be cleared before this test returns.
    graphics::SetPresentCallback([&presents] { ++presents; });
    EXPECT_EQ(s.OnMessage(nullptr, platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(presents, 1);
    graphics::SetPresentCallback(nullptr);
    EXPECT_EQ(s.OnMessage(nullptr, platform::WM_PAINT, 0, 0), 0);  // none set: nothing to call
    EXPECT_EQ(presents, 1);
}

}  // namespace
