#include "core/game_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/task_list.h"
#include "platform/window_messages.h"

namespace {

using namespace platform;

// A screen-like task: logs its updates and can be told to finish on its next update.
class Screen : public CGameTask {
  public:
    Screen(std::string name, std::vector<std::string>& log) : log_(log) {
        SetName(name);
        SetHandlerName(name);
        SetHandler(0, &Screen::Update);
    }
    int Done() {
        log_.push_back(GetName() + ".Done");
        return 42;
    }
    bool finish_next = false;

  private:
    int Update() {
        log_.push_back(GetName());
        if (finish_next) {
            finish_next = false;
            Finish();
        }
        return 0;
    }
    std::vector<std::string>& log_;
};

class GameTaskTest : public ::testing::Test {
  protected:
    GameTaskTest() { core::SetEngineHost(&tasks_, &dispatcher_); }
    ~GameTaskTest() override { core::SetEngineHost(nullptr, nullptr); }
    void Frame() {
        CTaskList& tasks = tasks_;
        tasks.BeginFrame();
        tasks.RunPass(0);
        tasks.RunPass(1);
        tasks.EndFrame();
    }
    CMessageDispatcher& Dispatcher() { return dispatcher_; }
    // Removal requests take effect when a dispatch ends.
    void DispatchOne() { Dispatcher().Dispatch(nullptr, WM_NULL, 0, 0); }
    CTaskList& Tasks() { return tasks_; }

    // The engine host's two objects, as the running application registers its own.
    CTaskList tasks_;
    CMessageDispatcher dispatcher_;
    std::vector<std::string> log;
    Screen opener{"opener", log};
    Screen child{"child", log};
};

TEST_F(GameTaskTest, OpenFinishCallbackChainHandsControlBack) {
    ASSERT_EQ(opener.Start(0x90000000), CTaskList::kAdded);
    Frame();
    // The opener opens the child with itself as owner and suspends itself.
    child.SetOwner(&opener);
    child.SetCallback(&CGameTask::OnChildDone);
    ASSERT_EQ(child.Start(), CTaskList::kAdded);
    ASSERT_EQ(opener.Suspend(1), 1);
    Frame();
    DispatchOne();
    EXPECT_EQ(Tasks().Contains(&opener), 0);
    EXPECT_FALSE(Dispatcher().IsListed(&opener));
    log.clear();
    child.finish_next = true;
    Frame();  // the child finishes; its callback starts the opener again
    DispatchOne();
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    EXPECT_EQ(Tasks().Contains(&child), 0);
    EXPECT_FALSE(Dispatcher().IsListed(&child));
    EXPECT_EQ(child.GetOwner(), nullptr);
    ASSERT_EQ(Tasks().Contains(&opener), 1);
    EXPECT_EQ(opener.GetPriority(), 0x80000000u);  // back at the default, not 0x90000000
    EXPECT_TRUE(Dispatcher().IsListed(&opener));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"opener"}));
}

TEST_F(GameTaskTest, FinishResultsAndTheCallbackRunsOnce) {
    child.Start();
    EXPECT_EQ(child.Finish(), 1);  // no owner
    EXPECT_EQ(child.GetKill(), 1);
    EXPECT_EQ(child.GetRemoveRequest(), 1);

    child.SetOwner(&opener);
    EXPECT_EQ(child.Finish(), 0);  // owner, no callback: the owner stays
    EXPECT_EQ(child.GetOwner(), &opener);

    child.SetCallback(&Screen::Done);
    EXPECT_EQ(child.Finish(), 42);
    EXPECT_EQ(child.Finish(), 1);  // the second finds no owner and calls nothing
    EXPECT_EQ(log, (std::vector<std::string>{"opener.Done"}));
    EXPECT_EQ(child.FinishOk(), 1);
}

TEST_F(GameTaskTest, SuspendOfAnUnlinkedTaskSetsNothing) {
    EXPECT_EQ(child.Suspend(1), 0);
    EXPECT_EQ(child.GetKill(), 0);
    EXPECT_EQ(child.GetRemoveRequest(), 0);
}

// Taken out and put back within one pass: the task is still linked at that moment, so it is
// swept anyway. Start registers the handler part again (cancelling its removal); Suspend(0)
// finds the task linked and does nothing, so the handler part goes too.
TEST_F(GameTaskTest, SuspendAndRestartInOnePassIsStillSwept) {
    ASSERT_EQ(child.Start(), CTaskList::kAdded);
    ASSERT_EQ(child.Suspend(1), 1);
    EXPECT_EQ(child.Start(), CTaskList::kAlreadyLinked);
    Frame();
    DispatchOne();
    EXPECT_EQ(Tasks().Contains(&child), 0);
    EXPECT_TRUE(Dispatcher().IsListed(&child));

    ASSERT_EQ(child.Start(), CTaskList::kAdded);
    ASSERT_EQ(child.Suspend(1), 1);
    EXPECT_EQ(child.Suspend(0), 1);
    Frame();
    DispatchOne();
    EXPECT_EQ(Tasks().Contains(&child), 0);
    EXPECT_FALSE(Dispatcher().IsListed(&child));
}

TEST_F(GameTaskTest, SuspendZeroResumesAtTheSavedPriority) {
    child.Start(0xA0000000);
    child.Suspend(1);
    Frame();
    ASSERT_EQ(Tasks().Contains(&child), 0);
    EXPECT_EQ(child.Suspend(0), CTaskList::kAdded);
    EXPECT_EQ(child.GetPriority(), 0xA0000000u);
    EXPECT_EQ(child.Suspend(0), 1);  // linked already
}

TEST_F(GameTaskTest, ReleasesSetTheClickedFlagAndStillReachLaterHandlers) {
    struct Case {
        uint32_t message;
        uintptr_t wparam;
        int clicked;
    };
    const Case cases[] = {
        {WM_LBUTTONUP, 0, 1},           {WM_RBUTTONUP, 0, 1},       {WM_KEYUP, VK_RETURN, 1},
        {WM_KEYUP, VK_ESCAPE, 0},       {WM_KEYDOWN, VK_RETURN, 0}, {WM_LBUTTONDOWN, 0, 0},
        {WM_MOUSEWHEEL, 120u << 16, 0}, {WM_MBUTTONUP, 0, 0},
    };
    child.Start();
    opener.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        child.SetClicked(0);
        opener.SetClicked(0);
        EXPECT_EQ(Dispatcher().Dispatch(nullptr, c.message, c.wparam, 0), 0);
        EXPECT_EQ(child.GetClicked(), c.clicked);
        EXPECT_EQ(opener.GetClicked(), c.clicked);
    }
    child.SetClicked(1);
    child.Start();  // running already: only the flag and the saved priority change
    EXPECT_EQ(child.GetClicked(), 0);
}

}  // namespace
