/*
 * Covers the window layer without a real display: message queueing, filtering and dispatch on a
 * headless window system, then the letterbox arithmetic and the key translation. Input and posted
 * messages go into the queue of one HeadlessWindowSystem and come out through PeekMessage, and
 * DispatchMessage passes a message on to the procedure of its window. The queue tests share a
 * fixture with two windows, so they can tell what belongs to one window from what belongs to the
 * whole system.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_window_system.h"
#include "platform/letterbox.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/window_messages.h"

namespace {

using namespace platform;

class MessageQueueTest : public ::testing::Test {
  protected:
    HeadlessWindowSystem system;
    // Declared after system, which creates it, so both windows are destroyed before the system is.
    std::unique_ptr<Window> window = system.CreateWindow({});
    std::unique_ptr<Window> other = system.CreateWindow({});

    // Takes messages in the order the queue hands them out until none is left. PeekMessage removes
    // what it returns unless told otherwise.
    std::vector<WindowMessage> Drain() {
        std::vector<WindowMessage> taken;
        WindowMessage m;
        while (system.PeekMessage(m)) {
            taken.push_back(m);
        }
        return taken;
    }
};

TEST_F(MessageQueueTest, ConsecutiveMouseMovesOfOneWindowMerge) {
    system.Input({window.get(), WM_MOUSEMOVE, 0, MakeMousePosition(1, 1)});
    system.Input({window.get(), WM_MOUSEMOVE, 0, MakeMousePosition(2, 2)});
    system.Input({other.get(), WM_MOUSEMOVE, 0, MakeMousePosition(3, 3)});
    system.Input({window.get(), WM_MOUSEMOVE, 0, MakeMousePosition(4, 4)});
    system.Input({window.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeMousePosition(4, 4)});
    system.Input({window.get(), WM_MOUSEMOVE, MK_LBUTTON, MakeMousePosition(5, 5)});
    system.Input({window.get(), WM_MOUSEMOVE, MK_LBUTTON, MakeMousePosition(-6, 7)});
    const std::vector<WindowMessage> taken = Drain();
    // Seven inputs become five: moves 1 and 2 merge, the move in the other window separates 2 from
    // 4, the click separates 4 from 5, and the last two merge into (-6, 7).
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(MouseX(taken[0].lparam), 2);
    EXPECT_EQ(taken[1].window, other.get());
    EXPECT_EQ(MouseX(taken[2].lparam), 4);
    EXPECT_EQ(taken[3].message, WM_LBUTTONDOWN);  // a click is never merged away
    // The packed position keeps its sign, since the mouse can be left of the window.
    EXPECT_EQ(MouseX(taken[4].lparam), -6);
    EXPECT_EQ(MouseY(taken[4].lparam), 7);
}

TEST_F(MessageQueueTest, QuitComesAfterEveryOtherMessageAndCarriesItsCode) {
    // Posted first but expected last: quitting must not cut off messages that arrive while it is
    // pending.
    system.PostQuitMessage(3);
    system.PostMessage({window.get(), WM_USER, 0, 0});
    const std::vector<WindowMessage> taken = Drain();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, WM_USER);
    EXPECT_EQ(taken[1].message, WM_QUIT);
    EXPECT_EQ(taken[1].wparam, 3u);
    // Quit belongs to the system, not to a window.
    EXPECT_EQ(taken[1].window, nullptr);
}

TEST_F(MessageQueueTest, FilteredPeekTakesOnlyTheRangeAndCanLeaveIt) {
    system.Input({window.get(), WM_MOUSEMOVE, 0, 0});
    system.Input({window.get(), WM_KEYDOWN, VK_SPACE, 1});
    WindowMessage m;
    // The false leaves the message in the queue, which is why the next peek finds the same key
    // press again and the one after that finds none.
    ASSERT_TRUE(system.PeekMessage(m, WM_KEYDOWN, WM_KEYDOWN, false));
    EXPECT_EQ(m.wparam, VK_SPACE);
    ASSERT_TRUE(system.PeekMessage(m, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_FALSE(system.PeekMessage(m, WM_KEYDOWN, WM_KEYDOWN));
    ASSERT_TRUE(system.PeekMessage(m));
    // The mouse move was queued before the key, passed over by the filter and kept.
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
}

TEST_F(MessageQueueTest, DestroyedWindowLosesItsQueuedMessages) {
    system.Input({window.get(), WM_LBUTTONUP, 0, 0});
    system.Input({other.get(), WM_LBUTTONUP, 0, 0});
    window->Destroy();
    const std::vector<WindowMessage> taken = Drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].window, other.get());
    // Sending to a destroyed window is allowed and returns 0.
    EXPECT_EQ(window->Send(WM_USER), 0);
}

TEST_F(MessageQueueTest, DefaultProcedureTurnsACloseRequestIntoDestruction) {
    struct Log : WindowProcedure {
        std::vector<uint32_t> seen;
        intptr_t OnWindowMessage(Window& w, uint32_t m, uintptr_t wp, intptr_t lp) override {
            seen.push_back(m);
            // Forwarding to the default procedure is what drives the chain; a procedure that kept
            // WM_CLOSE to itself would leave the window alive.
            return DefaultWindowProc(w, m, wp, lp);
        }
    } log;
    window->SetProcedure(&log);
    system.Input({window.get(), WM_SYSCOMMAND, SC_CLOSE, 0});
    WindowMessage m;
    ASSERT_TRUE(system.PeekMessage(m));
    // One dispatch runs the whole chain, with no further peek: the system command leads to
    // WM_CLOSE, and that to WM_DESTROY.
    DispatchMessage(m);
    EXPECT_EQ(log.seen, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(window->IsAlive());
    window->Destroy();  // a second destruction sends nothing
    EXPECT_EQ(log.seen.size(), 3u);
}

TEST(WindowClassTest, ANameRegistersOncePerWindowSystem) {
    HeadlessWindowSystem first, second;
    EXPECT_TRUE(first.RegisterWindowClass("KLV"));
    EXPECT_FALSE(first.RegisterWindowClass("KLV"));
    // The same name is free in another window system, so class names are not shared across the
    // process.
    EXPECT_TRUE(second.RegisterWindowClass("KLV"));
}

TEST(LetterboxTest, MapsWindowPixelsToTheLogicalPicture) {
    struct Case {
        Size window;
        Point in;
        Point out;
        Rect area;
    };
    const Size logical{1024, 768};
    const Case cases[] = {
        {{1024, 768}, {100, 200}, {100, 200}, {0, 0, 1024, 768}},     // same size
        {{2048, 1536}, {2047, 1}, {1023, 0}, {0, 0, 2048, 1536}},     // doubled
        {{1920, 1080}, {240, 0}, {0, 0}, {240, 0, 1440, 1080}},       // bars left and right
        {{1920, 1080}, {239, 540}, {-1, 384}, {240, 0, 1440, 1080}},  // on the bar: outside
        {{1024, 1000}, {512, 116}, {512, 0}, {0, 116, 1024, 768}},    // bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        // For 1920x1080 the height limits the scale: 1080 / 768 = 1.40625, so the picture is 1024
        // * 1.40625 = 1440 wide and the bars are (1920 - 1440) / 2 = 240 each.
        const Rect area = LetterboxRect(c.window, logical);
        EXPECT_EQ(area.x, c.area.x);
        EXPECT_EQ(area.y, c.area.y);
        EXPECT_EQ(area.width, c.area.width);
        EXPECT_EQ(area.height, c.area.height);
        // Fractions round down, also below zero: x = 239 lies one pixel left of the picture, -1 /
        // 1.40625 is about -0.71, and the result is -1. Rounding towards zero would give 0 and
        // count the bar as part of the picture.
        const Point p = WindowToLogical(c.in, c.window, logical);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST(SdlKeyMapTest, KeysTheGameReadsGetTheirVirtualKeys) {
    // SDL's codes for printable keys are their ASCII characters.
    struct Case {
        int32_t sdl;
        uint32_t vk;
    };
    // Lower-case letters map to the virtual key of their capital. An upper-case 'A' is not a key
    // code SDL reports for that key, so it maps to 0, as '~' does.
    const Case cases[] = {{'a', 'A'},        {'z', 'Z'},          {'0', '0'},      {'9', '9'},
                          {'\r', VK_RETURN}, {27, VK_ESCAPE},     {' ', VK_SPACE}, {'\b', VK_BACK},
                          {'\t', VK_TAB},    {',', VK_OEM_COMMA}, {'A', 0},        {'~', 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromSdlKey(c.sdl), c.vk) << c.sdl;
    }
}

}  // namespace
