/*
 * Drives a CMessageDispatcher with handlers that write each message they get to one shared log, so
 * that the order and reach of a dispatch can be compared as a list of strings. Handlers are
 * offered a message in the order they were added until one gives a nonzero answer. Several cases
 * change the list from inside a handler, where a removal is just a request that takes effect once
 * the dispatch is over. The last two cover a full list and a message that falls through to the
 * window's default handling.
 */
#include "core/message_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

namespace {

using platform::WM_CLOSE;
using platform::WM_DESTROY;
using platform::WM_USER;

class ScriptedHandler : public CMessageHandler {
  public:
    ScriptedHandler(std::string name, std::vector<std::string>& log) : log_(log) {
        SetHandlerName(name);
    }
    int OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) override {
        // User messages by their offset, system ones as "m" and their number.
        std::string entry = GetHandlerName() + ":";
        // Dispatched to a, WM_USER + 9 becomes "a:9" and WM_CLOSE becomes "a:m16"; the 'm' keeps a
        // system number from reading like a user offset.
        if (message >= WM_USER) {
            entry += std::to_string(message - WM_USER);
        } else {
            entry += 'm';
            entry += std::to_string(message);
        }
        // Logged before the script runs, so the entries of a dispatch sent from inside the script
        // come after this one.
        log_.push_back(entry);
        // Without a script the answer is 0, which lets the message go on to the next handler.
        return on_message ? on_message(message) : 0;
    }
    std::function<int(uint32_t)> on_message;

  private:
    std::vector<std::string>& log_;
};

class DispatcherTest : public ::testing::Test {
  protected:
    // Has to come before the handlers, which keep a reference to it.
    std::vector<std::string> log;
    CMessageDispatcher dispatcher;
    ScriptedHandler a{"a", log}, b{"b", log}, c{"c", log};
    // A failed assertion leaves this helper but not the test that called it.
    void AddAll() {
        for (ScriptedHandler* h : {&a, &b, &c}) {
            ASSERT_EQ(dispatcher.Add(h), 1);
        }
    }
    intptr_t Send(uint32_t n) { return dispatcher.Dispatch(nullptr, WM_USER + n, 0, 0); }
};

TEST_F(DispatcherTest, FirstNonZeroAnswerEndsTheDispatch) {
    AddAll();
    b.on_message = [](uint32_t) { return 5; };
    EXPECT_EQ(Send(1), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    log.clear();
    b.on_message = nullptr;
    EXPECT_EQ(Send(2), 0);  // nobody takes it: the default answer
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "c:2"}));
}

TEST_F(DispatcherTest, RemoveRequestSkipsAtOnceAndDropsAfterTheDispatch) {
    AddAll();
    b.on_message = [&](uint32_t message) {
        b.SetRemoveRequest(1);
        // The nested send happens for message 0 alone; the later Send(1) must show a plain walk.
        if (message == WM_USER) {
            Send(9);  // sent from inside: b is already passed over
        }
        return 0;
    };
    Send(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "a:9", "c:9", "c:0"}));
    EXPECT_EQ(dispatcher.GetCount(), 2);
    EXPECT_FALSE(dispatcher.IsListed(&b));
    // Dropping the handler also clears its request.
    EXPECT_EQ(b.GetRemoveRequest(), 0);
    log.clear();
    Send(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1"}));
}

TEST_F(DispatcherTest, ReAddingDuringTheDispatchKeepsTheOldPlace) {
    AddAll();
    a.on_message = [&](uint32_t) {
        b.SetRemoveRequest(1);
        // Adding b again withdraws the request made one line earlier, so b still gets this
        // message, between a and c, and stays listed afterwards.
        EXPECT_EQ(dispatcher.Add(&b), 1);
        return 0;
    };
    Send(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "c:0"}));
    EXPECT_EQ(dispatcher.GetCount(), 3);
    EXPECT_EQ(dispatcher.Add(&a), 1);  // already listed: not moved, not counted twice
    EXPECT_EQ(dispatcher.GetCount(), 3);
}

TEST_F(DispatcherTest, HandlerAddedDuringTheDispatchIsOfferedTheSameMessage) {
    ScriptedHandler late("late", log);
    ASSERT_EQ(dispatcher.Add(&a), 1);
    // The comma drops Add's answer and returns 0; returning the 1 from Add would end the dispatch
    // at a, before late has its turn.
    a.on_message = [&](uint32_t) { return dispatcher.Add(&late), 0; };
    Send(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "late:3"}));
}

// Nested dispatches used to purge in the middle of the outer walk, which then skipped a
// handler or read past the end of the list.
TEST_F(DispatcherTest, NestedDispatchWithRemovalsKeepsTheOuterWalkWhole) {
    AddAll();
    ScriptedHandler d("d", log);
    ASSERT_EQ(dispatcher.Add(&d), 1);
    b.on_message = [&](uint32_t message) {
        // Message 2 comes back to b as well, and without this check b would send it again without
        // end.
        if (message == WM_USER + 1) {
            // One handler before b and one behind it, so the removals touch both sides of the
            // outer walk's position.
            a.SetRemoveRequest(1);
            c.SetRemoveRequest(1);
            Send(2);  // the nested dispatch ends before the outer one
        }
        return 0;
    };
    Send(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2", "d:2", "d:1"}));
    EXPECT_EQ(dispatcher.GetCount(), 2);
}

TEST_F(DispatcherTest, FullListRefusesEvenAListedHandler) {
    // The dispatcher holds plain pointers; through unique_ptr the handlers keep their addresses
    // when the vector grows.
    std::vector<std::unique_ptr<ScriptedHandler>> handlers;
    for (int i = 0; i < CMessageDispatcher::kMaxHandlers; ++i) {
        handlers.push_back(std::make_unique<ScriptedHandler>("h", log));
        ASSERT_EQ(dispatcher.Add(handlers.back().get()), 1);
    }
    ScriptedHandler extra("extra", log);
    EXPECT_EQ(dispatcher.Add(&extra), 0);
    handlers[0]->SetRemoveRequest(1);
    // With room left this would withdraw the request and answer 1; in a full list the refusal
    // comes first and the request stays.
    EXPECT_EQ(dispatcher.Add(handlers[0].get()), 0);
    EXPECT_EQ(handlers[0]->GetRemoveRequest(), 1);
    EXPECT_EQ(dispatcher.GetCount(), CMessageDispatcher::kMaxHandlers);
}

TEST_F(DispatcherTest, UntakenCloseGetsTheDefaultAnswerAndDestroysTheWindow) {
    platform::HeadlessWindowSystem system;
    std::unique_ptr<platform::Window> window = system.CreateWindow({});
    AddAll();
    // The window's procedure is the dispatcher here, so WM_DESTROY comes back through it.
    struct Procedure : platform::WindowProcedure {
        CMessageDispatcher* dispatcher;
        intptr_t OnWindowMessage(platform::Window& w, uint32_t m, uintptr_t wp,
                                 intptr_t lp) override {
            return dispatcher->Dispatch(&w, m, wp, lp);
        }
    } procedure;
    // The pointer has no initial value, so it must be set before SetProcedure lets messages
    // arrive.
    procedure.dispatcher = &dispatcher;
    window->SetProcedure(&procedure);
    c.on_message = [&](uint32_t message) {
        if (message == WM_DESTROY) {
            // Requested in the inner dispatch, after c has logged "c:m2"; c is gone by the time
            // the outer one returns.
            c.SetRemoveRequest(1);
        }
        return 0;
    };
    dispatcher.Dispatch(window.get(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->IsAlive());
    // WM_CLOSE (16) reaches everybody, then the default procedure destroys the window and
    // its WM_DESTROY (2) is dispatched inside the first dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"a:m16", "b:m16", "c:m16", "a:m2", "b:m2", "c:m2"}));
    EXPECT_EQ(dispatcher.GetCount(), 2);
}

}  // namespace
