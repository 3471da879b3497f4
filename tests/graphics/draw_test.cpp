/*
 * Drives the CDraw screen class as a game loop would: it draws into the back buffer, flips, and
 * then reads what the display uploaded and showed, how long the clock was asked to sleep and what
 * was logged. The first fixture runs a 64 by 64 screen and restarts it in several pixel layouts to
 * pin down dirty rectangles, clipping and full repaints. The second builds a headless desktop of a
 * chosen size and sends window messages to check when the screen is full-screen. Both install a
 * manual clock before CDraw exists and destroy CDraw before the window it was given to.
 */
#include "graphics/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/engine_log.h"
#include "display_fixture.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "surface_fixture.h"

namespace {

using graphics_test::PixelAt;
using platform::PixelRect;

// Width and height of the screen and its back buffer. The clipped rectangles expected below end at
// 64 because of it.
constexpr int kSize = 64;

bool SameRect(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Draw : public graphics_test::DisplayFixture {
  protected:
    // The screen on the fixture's window in the given layout, paced by the manual clock.
    void Start(const char* layout) {
        // The final 1 makes setenv overwrite the value left by an earlier Start; without it the
        // tests that loop over layouts would stay on their first one.
        setenv("SORVELT_DISPLAY_FORMAT", layout, 1);
        draw_ = std::make_unique<CDraw>();
        ASSERT_EQ(draw_->Init(window_.get(), kSize, kSize, 0, kSurfaceSystemMemory, 0, 0), 1);
        // Anything uploaded during Init is dropped here, so that a test counts only what its own
        // frames send.
        Display().ClearUploads();
    }
    void TearDown() override {
        // CDraw was initialised with the fixture's window, so it goes before the base class takes
        // its own state down.
        draw_.reset();
        DisplayFixture::TearDown();
    }
    CDirectDrawSurface& Back() { return *draw_->GetBackBuffer(); }
    // The uploads of one frame.
    std::vector<PixelRect> Frame() {
        // Clearing first makes the result cover a single Flip. The list is returned by value, so a
        // later Frame call does not change one a test still holds.
        Display().ClearUploads();
        draw_->Flip();
        return Display().Uploads();
    }

    // The order of these members matters: the clock is built first and the screen, once started,
    // is destroyed first, so the manual clock is in force for the whole life of CDraw.
    platform::ManualClock clock_;
    platform::ScopedClock use_clock_{clock_};
    std::unique_ptr<CDraw> draw_;
};

TEST_F(Draw, ACleanFrameUploadsNothingButStillShowsAndWaits) {
    Start("8888");
    EXPECT_TRUE(Frame().empty());
    // A frame without uploads is still presented once and still paced, so a still picture does not
    // make the loop run faster.
    EXPECT_EQ(Display().PresentCount(), 1);
    EXPECT_EQ(clock_.SleepCount(), 1u);
    EXPECT_EQ(clock_.LastSleepMs(), 33u);
    draw_->SetFps(0);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(clock_.SleepCount(), 1u);  // no pacing
}

TEST_F(Draw, TheDirtyRectangleReachesTheScreenExactlyInEveryLayout) {
    for (const char* layout : {"8888", "888", "565", "555"}) {
        Start(layout);
        // FillRect takes a position and a size, while uploads are given as edges with right and
        // bottom exclusive: x 10 with width 30 ends at 40, y 20 with height 40 ends at 60.
        ASSERT_EQ(Back().FillRect(10, 20, 30, 40, 255, 128, 7), 0);
        const std::vector<PixelRect> uploads = Frame();
        ASSERT_EQ(uploads.size(), 1u) << layout;
        EXPECT_TRUE(SameRect(uploads[0], {10, 20, 40, 60})) << layout;
        EXPECT_EQ(Back().IsDirty(), 0);
        EXPECT_EQ(Display().PresentCount(), 1);

        // The screen holds the back buffer's bytes inside the rectangle, black outside.
        const int bytes = graphics::BytesPerPixel(Back().GetPixelFormat());
        const std::vector<uint8_t>& screen = Display().Screen();
        ASSERT_EQ(Display().ScreenPitch(), Back().GetPitch());
        for (int y = 0; y < kSize; ++y) {
            const uint8_t* back_row = Back().Lock() + y * Back().GetPitch();
            const uint8_t* screen_row = screen.data() + y * Display().ScreenPitch();
            for (int x = 0; x < kSize; ++x) {
                const bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
                // Pixels are compared as raw bytes, so one loop serves layouts of different pixel
                // sizes without decoding them.
                const std::vector<uint8_t> expected =
                    inside ? std::vector<uint8_t>(back_row + x * bytes, back_row + (x + 1) * bytes)
                           : std::vector<uint8_t>(bytes, 0);
                ASSERT_EQ(
                    std::vector<uint8_t>(screen_row + x * bytes, screen_row + (x + 1) * bytes),
                    expected)
                    << layout << " at " << x << "," << y;
            }
        }
        // Guards the comparison above: had the fill left black pixels, inside and outside would
        // look alike and the loop would prove little.
        EXPECT_NE(PixelAt(Back(), 10, 20), 0u);
        EXPECT_TRUE(Frame().empty()) << "the next frame is clean";
    }
}

TEST_F(Draw, RectanglesAreClippedToTheScreen) {
    Start("565");
    // Each dirty rectangle is intersected with 0..64 on both axes. For example {60, 50, 100, 200}
    // keeps its left and top and is cut to 64 on the right and bottom. A rectangle wholly outside,
    // or one with no width, gives no upload.
    const struct {
        SurfaceRect dirty;
        bool uploaded;
        PixelRect expected;
    } cases[] = {
        {{-5, -7, 10, 12}, true, {0, 0, 10, 12}},
        {{60, 50, 100, 200}, true, {60, 50, 64, 64}},
        {{-100, -100, 1000, 1000}, true, {0, 0, 64, 64}},
        {{100, 100, 200, 200}, false, {}},
        {{-20, 0, -1, 10}, false, {}},
        {{5, 5, 5, 9}, false, {}},  // empty, though not clean
    };
    uint8_t shade = 0;
    for (const auto& c : cases) {
        // New pixels everywhere, so that every row of the rectangle differs from the screen.
        uint8_t* pixels = Back().Lock();
        // The shade goes from 1 to 6 over the cases, so the buffer never repeats what the black
        // screen or an earlier case holds. Rows equal to the screen are not uploaded, and that
        // would hide the clipping result.
        std::memset(pixels, ++shade, static_cast<size_t>(Back().GetPitch()) * kSize);
        Back().Unlock();
        Back().AddDirtyRect(c.dirty.left, c.dirty.top, c.dirty.right, c.dirty.bottom);
        const std::vector<PixelRect> uploads = Frame();
        ASSERT_EQ(uploads.size(), c.uploaded ? 1u : 0u) << c.dirty.left << "," << c.dirty.top;
        if (c.uploaded) {
            EXPECT_TRUE(SameRect(uploads[0], c.expected)) << c.dirty.left << "," << c.dirty.top;
        }
        // The dirty state is cleared even when clipping left nothing to send; otherwise one case's
        // rectangle would leak into the next.
        EXPECT_EQ(Back().IsDirty(), 0);
    }
}

TEST_F(Draw, TheWholeScreenFollowsAFailedPresentALostPictureAndAnExpose) {
    Start("8888");
    const PixelRect whole{0, 0, kSize, kSize};

    ASSERT_EQ(Back().FillRect(1, 1, 1, 1, 255, 0, 0), 0);
    // The frame still uploads its one pixel before the present fails. Since the screen's content
    // is then in doubt, the next frame has to send the whole picture although the back buffer is
    // clean.
    Display().FailNextPresent();
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(GetEngineLog().GetLastMessage(), "Flip 80004005");
    std::vector<PixelRect> uploads = Frame();  // clean, yet everything goes again
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(SameRect(uploads[0], whole));
    EXPECT_TRUE(Frame().empty());

    // Here no present fails and nothing is drawn; the lost picture alone must trigger one full
    // upload, and the frame after it is clean again.
    Display().LoseContents();
    uploads = Frame();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(SameRect(uploads[0], whole));
    EXPECT_TRUE(Frame().empty());

    // A repaint request reaches the screen before the back buffer, as the window's
    // handlers are ordered.
    draw_->OnMessage(window_.get(), platform::WM_PAINT, 0, 0);
    Back().OnMessage(window_.get(), platform::WM_PAINT, 0, 0);
    uploads = Frame();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(SameRect(uploads[0], whole));
}

TEST_F(Draw, RowsDrawnAgainUnchangedAreNotUploadedAgain) {
    for (const char* layout : {"8888", "565"}) {
        Start(layout);
        ASSERT_EQ(Back().FillRect(0, 0, kSize, kSize, 20, 40, 60), 0);
        std::vector<PixelRect> uploads = Frame();
        ASSERT_EQ(uploads.size(), 1u) << layout;
        EXPECT_TRUE(SameRect(uploads[0], {0, 0, kSize, kSize})) << layout;

        // The same scene drawn again: nothing to upload, and the screen is still shown.
        const int presents = Display().PresentCount();
        // This marks the whole surface dirty with bytes the screen already has, so the dirty
        // rectangle alone cannot explain the empty upload list: the rows must have been compared.
        ASSERT_EQ(Back().FillRect(0, 0, kSize, kSize, 20, 40, 60), 0);
        EXPECT_TRUE(Frame().empty()) << layout;
        EXPECT_EQ(Display().PresentCount(), presents + 1) << layout;

        // Drawn again with one small change: only the rows that changed go.
        ASSERT_EQ(Back().FillRect(0, 0, kSize, kSize, 20, 40, 60), 0);
        // The change covers rows 12 to 16, hence the bottom edge 17. Trimming works on rows only:
        // the upload keeps the full width of the dirty rectangle instead of shrinking to columns
        // 30 to 33.
        ASSERT_EQ(Back().FillRect(30, 12, 4, 5, 255, 255, 255), 0);
        uploads = Frame();
        ASSERT_EQ(uploads.size(), 1u) << layout;
        EXPECT_TRUE(SameRect(uploads[0], {0, 12, kSize, 17})) << layout;
        const std::vector<uint8_t>& screen = Display().Screen();
        const uint8_t* back = Back().Lock();
        // The rows left out must already be right on the screen, so the whole buffer is compared
        // and not just the uploaded part.
        EXPECT_TRUE(std::equal(screen.begin(), screen.end(), back)) << layout;
        Back().Unlock();
    }
}

TEST_F(Draw, ThePresentHookLeavesTheScreenAloneButKeepsThePace) {
    Start("8888");
    draw_->SetPresentHook(1);
    Back().AddDirtyRect(0, 0, 8, 8);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(clock_.SleepCount(), 1u);
    // The rectangle stays pending because nothing took it to the screen; the hook does not consume
    // the dirty state.
    EXPECT_EQ(Back().IsDirty(), 1);
}

// The window and full-screen rules, each on a desktop of its own.
class FullScreenRules : public testing::Test {
  protected:
    void Start(platform::Size desktop) {
        // A test may call Start several times, so the previous desktop is dismantled first. On the
        // first call the pointers are null and their resets do nothing.
        Stop();
        system_ = std::make_unique<platform::HeadlessWindowSystem>(desktop);
        use_system_ = std::make_unique<platform::ScopedWindowSystem>(*system_);
        window_ = system_->CreateWindow({});
        window_->SetClientSize(1024, 768);
        draw_ = std::make_unique<CDraw>();
        ASSERT_EQ(draw_->Init(window_.get(), 1024, 768, 0, kSurfaceSystemMemory, 0, 0), 1);
    }
    void TearDown() override { Stop(); }
    void Stop() {
        // Undoes Start in reverse. The scoped window system refers to the headless one, so it must
        // end before that object is destroyed, and the window goes before both.
        draw_.reset();
        ClearSurfaceRegistry();
        window_.reset();
        use_system_.reset();
        system_.reset();
    }
    // Asks the DirectDraw object, not CDraw, so the tests notice when the flag CDraw reports and
    // the real mode differ.
    bool ShownFullScreen() { return GetDirectDrawManager().GetDirectDraw()->IsFullscreen(); }

    platform::ManualClock clock_;
    platform::ScopedClock use_clock_{clock_};
    std::unique_ptr<platform::HeadlessWindowSystem> system_;
    std::unique_ptr<platform::ScopedWindowSystem> use_system_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<CDraw> draw_;
};

TEST_F(FullScreenRules, AWindowIsCentredOnADesktopThatHoldsIt) {
    Start({1920, 1080});
    draw_->SetFullscreen(1);
    EXPECT_EQ(draw_->IsFullscreen(), 1);
    EXPECT_TRUE(ShownFullScreen());
    EXPECT_EQ(GetEngineLog().GetLastMessage(), "check surface lost");
    draw_->SetFullscreen(0);
    EXPECT_EQ(draw_->IsFullscreen(), 0);
    EXPECT_FALSE(ShownFullScreen());
    // Half of the room left around the 1024 by 768 window: (1920 - 1024) / 2 = 448 and (1080 -
    // 768) / 2 = 156.
    EXPECT_EQ(window_->GetPosition().x, 448);
    EXPECT_EQ(window_->GetPosition().y, 156);
}

TEST_F(FullScreenRules, ADesktopOfAtMostTheGameSizeRunsFullScreen) {
    for (platform::Size desktop : {platform::Size{1024, 768}, platform::Size{1280, 768},
                                   platform::Size{1024, 1024}, platform::Size{800, 600}}) {
        Start(desktop);
        // Windowed mode is asked for but refused. One dimension is enough: 1280 by 768 is wider
        // than the game yet no taller, and 1024 by 1024 is taller yet no wider.
        draw_->SetFullscreen(0);
        EXPECT_EQ(draw_->IsFullscreen(), 1) << desktop.width << "x" << desktop.height;
        EXPECT_TRUE(ShownFullScreen());
    }
}

TEST_F(FullScreenRules, LosingFocusLeavesFullScreenForGoodAndKeepsThePicture) {
    Start({800, 600});
    draw_->SetFullscreen(1);
    CDirectDrawSurface& back = *draw_->GetBackBuffer();
    back.FillRect(0, 0, 4, 4, 200, 100, 50);
    const uint32_t drawn = PixelAt(back, 1, 1);

    // A zero first parameter means the application is being deactivated. This leaves full screen
    // even on an 800 by 600 desktop, where a plain SetFullscreen(0) would be refused.
    draw_->OnMessage(window_.get(), platform::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(draw_->IsFullscreen(), 0);
    EXPECT_FALSE(ShownFullScreen());
    // The window does not fit, so it goes to the desktop's corner, not off it.
    EXPECT_EQ(window_->GetPosition().x, 0);
    // Centring would give (800 - 1024) / 2 = -112 and (600 - 768) / 2 = -84, so both coordinates
    // are held at 0.
    EXPECT_EQ(window_->GetPosition().y, 0);
    // Gaining focus again changes nothing.
    draw_->OnMessage(window_.get(), platform::WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(draw_->IsFullscreen(), 0);

    // A display change rebuilds the surfaces and puts back the picture kept at deactivation.
    back.FillRect(0, 0, 4, 4, 0, 0, 0);
    // The corner was painted black just before this message, so finding the old colour again shows
    // that the picture came from the copy kept at deactivation. It is left dirty for the next
    // frame to upload.
    draw_->OnMessage(window_.get(), platform::WM_DISPLAYCHANGE, 0, 0);
    EXPECT_EQ(GetEngineLog().GetLastMessage(), "CDirectDrawManager::Reload");
    EXPECT_EQ(PixelAt(back, 1, 1), drawn);
    EXPECT_EQ(back.IsDirty(), 1);
}

TEST_F(FullScreenRules, TheWindowsEndLeavesFullScreenAndEmptiesTheRegistry) {
    Start({1024, 768});
    draw_->SetFullscreen(1);
    // Makes sure there are registered surfaces to begin with, so that the count of 0 after the
    // message means something.
    ASSERT_GT(GetSurfaceRegistryCount(), 0);
    draw_->OnMessage(window_.get(), platform::WM_DESTROY, 0, 0);
    EXPECT_EQ(draw_->IsFullscreen(), 0);
    EXPECT_EQ(GetSurfaceRegistryCount(), 0);
}

}  // namespace
