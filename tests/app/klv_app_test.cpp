/*
 * Runs the application on a headless window system with a manual clock and checks its window from
 * creation to destruction. Each test puts its checks into a main loop that Run calls while the
 * window exists, then looks at what remains after Run returns. Messages are injected through the
 * window system or sent to the window, and a recording handler shows which ones the dispatcher
 * passes on.
 */
#include "app/klv_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine_globals.h"
#include "core/engine_log.h"
#include "core/mouse.h"
#include "graphics/direct_draw_manager.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

namespace {

using namespace platform;

// An application whose main loop is a test body.
class TestApp : public CKLVApp {
  public:
    // Left empty, the engine's own loop runs, which EngineLoopEndsOnTheQuitMessage relies on.
    std::function<int(TestApp&)> main_loop;
    bool replace_on_message = false;  // as the game does: WM_DESTROY no longer posts quit
    int MainLoop() override { return main_loop ? main_loop(*this) : CKLVApp::MainLoop(); }
    int OnMessage(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) override {
        return replace_on_message ? 0 : CKLVApp::OnMessage(w, m, wp, lp);
    }
};

// Records every message it is offered, by number.
class Recorder : public CMessageHandler {
  public:
    int OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) override {
        seen.push_back(message);
        return 0;
    }
    std::vector<uint32_t> seen;
};

class KlvAppTest : public ::testing::Test {
  protected:
    KlvAppTest() { InitGlobals(0, 0, "", SW_SHOWNORMAL, 103, 1, 2); }
    // Declaration order matters: the window system and clock are in place before app is built, and
    // app is destroyed before they are taken away.
    HeadlessWindowSystem windows{{1920, 1080}};
    ScopedWindowSystem use_windows{windows};
    ManualClock clock;
    ScopedClock use_clock{clock};
    TestApp app;
};

TEST_F(KlvAppTest, RunCreatesTheWindowAndHandlersInOrderThenDestroysIt) {
    std::vector<std::string> handlers;
    // Filled inside the loop, because the window handle is null once Run has returned.
    Size size;
    Point position;
    bool shown = false;
    std::string title;
    app.main_loop = [&](TestApp& a) {
        EXPECT_EQ(GetApp(), &a);
        EXPECT_EQ(GetEngineLog().GetLastMessage(), "CDraw Initalized");
        HeadlessWindow* window = static_cast<HeadlessWindow*>(a.GetWindow().GetHandle());
        size = window->GetClientSize();
        position = window->GetPosition();
        shown = window->IsShown();
        title = window->GetTitle();
        for (CMessageHandler* h :
             {static_cast<CMessageHandler*>(&a.GetWindow()), static_cast<CMessageHandler*>(&a),
              static_cast<CMessageHandler*>(&GetDirectDrawManager()),
              static_cast<CMessageHandler*>(&a.GetDraw()),
              static_cast<CMessageHandler*>(a.GetDraw().GetBackBuffer()),
              static_cast<CMessageHandler*>(&a.GetSoundManager()),
              static_cast<CMessageHandler*>(&GetGlobalMouse())}) {
            handlers.push_back(h->GetHandlerName());
            EXPECT_TRUE(a.GetWindow().GetDispatcher().IsListed(h));
        }
        // Together with the IsListed checks, the count shows that these seven are the only
        // handlers.
        EXPECT_EQ(a.GetWindow().GetDispatcher().GetCount(), 7);
        return 0;
    };
    EXPECT_EQ(app.Run(1024, 768, 0x800, 0, 0), 0);
    EXPECT_EQ(handlers,
              (std::vector<std::string>{"CKLVWindow", "CKLVApp", "CDirectDrawManager", "CDraw",
                                        "CDirectDrawSurface", "CSoundManager", "CMouse"}));
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 768);
    // Centred on the 1920 by 1080 desktop: x is 448 and y is 156.
    EXPECT_EQ(position.x, (1920 - 1024) / 2);
    EXPECT_EQ(position.y, (1080 - 768) / 2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "Kestrelune");
    EXPECT_EQ(app.GetWindow().GetHandle(), nullptr);
    int w = 0, h = 0;
    // The screen size is still known after the window has been destroyed.
    EXPECT_EQ(app.GetScreenSize(&w, &h), 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(app.GetWorkDir().back(), '/');
    EXPECT_EQ(app.GetDraw().GetFrameRate().GetClock().fps, 30u);
}

TEST_F(KlvAppTest, WindowThatCannotBeCreatedShowsTheErrorAndSkipsTheLoop) {
    bool looped = false;
    // The comma expression sets the flag and answers 0, so an unexpected call to the loop would
    // show.
    app.main_loop = [&](TestApp&) { return looped = true, 0; };
    windows.SetCreateFails(true);
    // Run answers 0 here as it does on success, so the failure can be told only from the message
    // box and the log.
    EXPECT_EQ(app.Run(1024, 768, 0x800, 0, 0), 0);
    EXPECT_FALSE(looped);
    ASSERT_EQ(windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows.MessageBoxes()[0].text_sjis, "Create Window error.");
    EXPECT_EQ(windows.MessageBoxes()[0].caption_sjis, "err");
    EXPECT_EQ(GetApp(), nullptr);
    EXPECT_EQ(GetEngineLog().GetLastMessage(), "CreateWindow");
}

TEST_F(KlvAppTest, ASecondMainWindowIsRefused) {
    app.main_loop = [](TestApp&) { return 0; };
    // The first Run has already ended and destroyed its window, yet the second is still refused
    // while app exists.
    app.Run(1024, 768, 0x800, 0, 0);
    TestApp second;
    second.main_loop = [](TestApp&) { return ADD_FAILURE(), 0; };
    second.Run(1024, 768, 0x800, 0, 0);
    // One box over both runs, so the first raised none.
    EXPECT_EQ(windows.MessageBoxes().size(), 1u);
}

TEST_F(KlvAppTest, PumpMessagesTakesAtMostOneAndNeverBlocks) {
    Recorder recorder;
    app.main_loop = [&](TestApp& a) {
        a.GetWindow().GetDispatcher().Add(&recorder);
        EXPECT_EQ(a.PumpMessages(), 1);  // empty queue: back at once
        WindowHandle window = a.GetWindow().GetHandle();
        windows.Input({window, WM_LBUTTONDOWN, MK_LBUTTON, MakeMousePosition(3, 4)});
        windows.Input({window, WM_LBUTTONUP, 0, MakeMousePosition(3, 4)});
        // Three messages now wait, and each is checked with its own PumpMessages call: button down
        // 1, button up 1, quit 0.
        windows.PostQuitMessage(0);
        EXPECT_EQ(a.PumpMessages(), 1);
        EXPECT_EQ(recorder.seen, (std::vector<uint32_t>{WM_LBUTTONDOWN}));
        EXPECT_EQ(a.PumpMessages(), 1);
        EXPECT_EQ(a.PumpMessages(), 0);  // the quit message comes after the others
        // The quit message was used up by the call before, so an empty queue answers 1 again.
        EXPECT_EQ(a.PumpMessages(), 1);
        EXPECT_EQ(recorder.seen.size(), 2u);
        return 0;
    };
    app.Run(1024, 768, 0x800, 0, 0);
}

TEST_F(KlvAppTest, EngineLoopEndsOnTheQuitMessage) {
    // Queued before Run, since the engine's loop gives the test no chance to post it later.
    windows.PostQuitMessage(0);
    EXPECT_EQ(app.Run(1024, 768, 0x800, 0, 0), 0);
    EXPECT_EQ(app.GetWindow().GetHandle(), nullptr);
}

// Every way the window can go away must end the frame loop through the quit message, also
// when the application's own handler no longer posts it (as the game's does not).
TEST_F(KlvAppTest, ClosingTheWindowInAnyWayEndsTheLoop) {
    struct Case {
        const char* name;
        std::function<void(HeadlessWindowSystem&, WindowHandle)> close;
    };
    const Case cases[] = {
        {"close box",
         [](HeadlessWindowSystem& s, WindowHandle w) {
             s.Input({w, WM_SYSCOMMAND, SC_CLOSE, 0});
         }},
        {"close message",
         [](HeadlessWindowSystem& s, WindowHandle w) {
             s.PostMessage({w, WM_CLOSE, 0, 0});
         }},
        {"destroyed from outside", [](HeadlessWindowSystem&, WindowHandle w) { w->Destroy(); }},
    };
    // Two handler variants times three ways to close give six runs.
    for (bool replaced : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replaced ? ", game handler" : ""));
            // Each run gets its own window system, so no window or quit message carries over from
            // the run before.
            HeadlessWindowSystem local;
            ScopedWindowSystem use_local(local);
            TestApp each;
            each.replace_on_message = replaced;
            int frames = 0;
            // Starts true, so a loop that never ran fails the last check.
            bool window_alive_at_end = true;
            each.main_loop = [&](TestApp& a) {
                while (a.PumpMessages() != 0) {
                    // Closes on the third pass, when the loop is known to be turning; the limit of
                    // 5 below leaves two more passes for the quit message to arrive.
                    if (++frames == 3) {
                        c.close(local, a.GetWindow().GetHandle());
                    }
                    // Ends a loop that would otherwise hang the test run.
                    if (frames > 20) {
                        ADD_FAILURE() << "the loop did not end";
                        break;
                    }
                }
                // Inside the loop the handle can still be asked, although the window it names has
                // been destroyed.
                window_alive_at_end = a.GetWindow().GetHandle()->IsAlive();
                return 0;
            };
            EXPECT_EQ(each.Run(1024, 768, 0x800, 0, 0), 0);
            EXPECT_LE(frames, 5);
            EXPECT_FALSE(window_alive_at_end);
        }
    }
}

TEST_F(KlvAppTest, SwallowedMessageReachesNoHandler) {
    Recorder recorder;
    app.main_loop = [&](TestApp& a) {
        a.GetWindow().GetDispatcher().Add(&recorder);
        a.GetWindow().SetSwallowMessage(WM_PAINT);
        WindowHandle window = a.GetWindow().GetHandle();
        // Sent before the message that is let through, so a leaked WM_PAINT would appear first in
        // the record.
        EXPECT_EQ(window->Send(WM_PAINT), 0);
        window->Send(WM_ACTIVATEAPP, 1);
        EXPECT_EQ(recorder.seen, (std::vector<uint32_t>{WM_ACTIVATEAPP}));
        return 0;
    };
    app.Run(1024, 768, 0x800, 0, 0);
}

TEST_F(KlvAppTest, ProgramDestroyReachesNoHandler) {
    Recorder recorder;
    app.main_loop = [&](TestApp& a) {
        a.GetWindow().GetDispatcher().Add(&recorder);
        // Returns at once, so the window is destroyed by Run itself. The recorder joined after
        // creation, so anything it saw would come from that teardown.
        return 0;
    };
    app.Run(1024, 768, 0x800, 0, 0);
    EXPECT_TRUE(recorder.seen.empty());
    WindowMessage quit;
    // A leftover quit message would end the next message loop as soon as it started.
    EXPECT_FALSE(windows.PeekMessage(quit));  // no quit message left behind
}

}  // namespace
