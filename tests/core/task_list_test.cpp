/*
 * Runs tasks through a CTaskList and compares the log they write, or the chain of links, with what
 * is expected. The list is kept in ascending priority between two sentinels, and a pass walks it
 * once, calling each live task's handler for that pass and unlinking the killed ones. A task
 * marked as owned goes to a garbage store when it is unlinked and is deleted later by EndFrame or
 * by the list's destructor. Tasks without that mark belong to the test and are just unlinked.
 */
#include "core/task_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A task that logs its name for each pass it runs and may do something extra in pass 0.
class LogTask : public CTask {
  public:
    LogTask(std::string name, std::vector<std::string>& log) : log_(log) {
        SetName(name);
        // The first argument is the pass number: RunPass(0) reaches Update and RunPass(1) reaches
        // Draw.
        SetHandler(0, &LogTask::Update);
        SetHandler(1, &LogTask::Draw);
    }
    std::function<void()> on_update;

  private:
    int Update() {
        // Logged before on_update, so the entry is there even if the extra step kills the task or
        // empties the list.
        log_.push_back(GetName() + ":0");
        if (on_update) {
            on_update();
        }
        return 0;
    }
    int Draw() {
        log_.push_back(GetName() + ":1");
        return 0;
    }
    std::vector<std::string>& log_;
};

// Counts its own destruction.
class CountedTask : public CTask {
  public:
    explicit CountedTask(int& deleted) : deleted_(deleted) {}
    ~CountedTask() override { ++deleted_; }

  private:
    int& deleted_;
};

// The sentinels are included, so an empty list gives a chain of two.
std::vector<const CTask*> Chain(const CTaskList& list) {
    std::vector<const CTask*> chain;
    for (const CTask* t = list.GetHead(); t != nullptr; t = t->GetNext()) {
        chain.push_back(t);
    }
    return chain;
}

class TaskListTest : public ::testing::Test {
  protected:
    // One whole frame in the order the list expects. Tests that must act between the two passes
    // spell these calls out instead.
    void Frame() {
        list.BeginFrame();
        list.RunPass(0);
        list.RunPass(1);
        list.EndFrame();
    }
    std::vector<std::string> log;
    // Outlives the tasks, which are locals of the test bodies; a task destroyed while linked takes
    // itself out of the list.
    CTaskList list;
};

TEST_F(TaskListTest, EqualPrioritiesRunNewestFirstInBothPasses) {
    LogTask first("first", log), later("later", log), second("second", log);
    EXPECT_EQ(list.Add(&first, 0x80000000), CTaskList::kAdded);
    EXPECT_EQ(list.Add(&later, 0xB0000000), CTaskList::kAdded);
    // Goes in front of first, which has the same priority, and both stay ahead of later with its
    // higher value.
    EXPECT_EQ(list.Add(&second, 0x80000000), CTaskList::kAdded);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"second:0", "first:0", "later:0", "second:1",
                                             "first:1", "later:1"}));
    EXPECT_EQ(Chain(list),
              (std::vector<const CTask*>{list.GetHead(), &second, &first, &later, list.GetTail()}));
}

TEST_F(TaskListTest, TaskAddedDuringPassRunsInItWhenBehindTheRunningTask) {
    LogTask runner("runner", log), behind("behind", log), before("before", log);
    // The walk stands at 0x80000000: 0x90000000 is still to come and runs in this pass, while
    // 0x70000000 has been passed and waits for the next.
    runner.on_update = [&] {
        list.Add(&behind, 0x90000000);
        list.Add(&before, 0x70000000);
    };
    list.Add(&runner, 0x80000000);
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"runner:0", "behind:0"}));
    log.clear();
    runner.on_update = nullptr;
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"before:0", "runner:0", "behind:0"}));
}

TEST_F(TaskListTest, KilledTaskStopsAtOnceAndIsSweptWithFlagsCleared) {
    LogTask killer("killer", log), victim("victim", log);
    // The victim has the higher priority value, so it is flagged before its turn comes and is
    // unlinked without running.
    killer.on_update = [&] { victim.SetKill(1); };
    list.Add(&victim, 0x90000000);
    list.Add(&killer, 0x80000000);
    victim.SetPause(0);
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"killer:0"}));
    EXPECT_EQ(list.Contains(&victim), 0);
    EXPECT_EQ(victim.GetKill(), 0);
    EXPECT_EQ(victim.GetPause(), 0);
    EXPECT_EQ(victim.GetNext(), nullptr);
    EXPECT_EQ(victim.GetPrev(), nullptr);
}

TEST_F(TaskListTest, EndedAndAddedAgainWithinOnePassIsStillUnlinked) {
    LogTask task("task", log);
    list.Add(&task, 0x80000000);
    task.on_update = [&] {
        // The task is still linked here, so Add refuses it and leaves the kill flag set; the pass
        // then unlinks it as if Add had not been called.
        task.SetKill(1);
        EXPECT_EQ(list.Add(&task, 0x80000000), CTaskList::kAlreadyLinked);
    };
    list.RunPass(0);
    EXPECT_EQ(list.Contains(&task), 0);
}

// A task that ended while it was not linked (its kill flag set and never swept) used to be
// linked with the flag still set and swept again without ever running.
TEST_F(TaskListTest, AddClearsKillAndPauseSoARestartedTaskRuns) {
    LogTask task("task", log);
    // Both flags are set while the task is in no list, so no pass can have cleared them before Add
    // does.
    task.SetKill(1);
    task.SetPause(1);
    EXPECT_EQ(list.Add(&task, 0x80000000), CTaskList::kAdded);
    EXPECT_EQ(task.GetKill(), 0);
    EXPECT_EQ(task.GetPause(), 0);
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"task:0"}));
    EXPECT_EQ(list.Contains(&task), 1);
}

TEST_F(TaskListTest, KilledSweptAndRestartedTaskRunsAgain) {
    LogTask task("task", log);
    list.Add(&task, 0x80000000);
    task.SetKill(1);
    // This pass just unlinks the task; the single log entry below comes from the pass after it is
    // added again.
    list.RunPass(0);
    ASSERT_EQ(list.Contains(&task), 0);
    EXPECT_EQ(list.Add(&task, 0x80000000), CTaskList::kAdded);
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"task:0"}));
}

TEST_F(TaskListTest, RefusedPrioritiesLeaveTheTaskUnlinked) {
    LogTask task("task", log);
    // The two ends of the range are refused; 0xFFFFFFFE, tried below, is the highest value
    // accepted.
    for (uint32_t priority : {0xFFFFFFFFu, 0u}) {
        EXPECT_EQ(list.Add(&task, priority), CTaskList::kBadPriority) << priority;
        EXPECT_EQ(list.Contains(&task), 0);
    }
    EXPECT_EQ(list.Add(&task, 0xFFFFFFFE), CTaskList::kAdded);
    // A refused Add must not change the priority of a task that is already linked.
    EXPECT_EQ(list.Add(&task, 0x10), CTaskList::kAlreadyLinked);
    EXPECT_EQ(task.GetPriority(), 0xFFFFFFFEu);
}

TEST_F(TaskListTest, RemoveRefusesSentinelsAndUnlinkedTasks) {
    LogTask task("task", log);
    // GetHead and GetTail return const pointers, hence the casts. The two sentinels get different
    // answers.
    EXPECT_EQ(list.Remove(const_cast<CTask*>(list.GetHead())), CTaskList::kIsHead);
    EXPECT_EQ(list.Remove(const_cast<CTask*>(list.GetTail())), CTaskList::kNotLinked);
    EXPECT_EQ(list.Remove(&task), CTaskList::kNotLinked);
    list.Add(&task, 5);
    EXPECT_EQ(list.Remove(&task), CTaskList::kRemoved);
    // Removing it twice must not unlink its old neighbours a second time.
    EXPECT_EQ(list.Remove(&task), CTaskList::kNotLinked);
    EXPECT_EQ(Chain(list), (std::vector<const CTask*>{list.GetHead(), list.GetTail()}));
}

TEST_F(TaskListTest, EmptyListRunsAndRemoveAllLeavesTheSentinels) {
    Frame();
    LogTask a("a", log), b("b", log);
    list.Add(&a, 1);
    list.Add(&b, 2);
    b.SetPause(1);
    a.SetKill(1);
    list.RemoveAll();
    EXPECT_EQ(Chain(list), (std::vector<const CTask*>{list.GetHead(), list.GetTail()}));
    EXPECT_EQ(a.GetKill(), 0);
    // RemoveAll clears the kill flag but leaves the pause as it was.
    EXPECT_EQ(b.GetPause(), 1);
    Frame();
    EXPECT_TRUE(log.empty());
}

// RemoveAll from inside a pass: the walk must stop instead of following the stale links of
// tasks that are no longer in the list.
TEST_F(TaskListTest, RemoveAllDuringPassEndsThePass) {
    LogTask first("first", log), second("second", log);
    // When the list is emptied, second is still ahead of the walk and must not be called.
    first.on_update = [&] { list.RemoveAll(); };
    list.Add(&first, 1);
    list.Add(&second, 2);
    list.RunPass(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first:0"}));
    EXPECT_EQ(Chain(list), (std::vector<const CTask*>{list.GetHead(), list.GetTail()}));
}

TEST_F(TaskListTest, OwnedTaskUnlinkedInPassZeroIsDeletedAtTheEndOfTheFrame) {
    int deleted = 0;
    // Allocated with new because the list will delete it.
    auto* owned = new CountedTask(deleted);
    owned->SetOwned(1);
    list.Add(owned, 0x80000000);
    owned->SetKill(1);
    list.BeginFrame();
    list.RunPass(0);
    // Unlinked in pass 0 but not deleted yet: it waits in the garbage until EndFrame, which may
    // delete it because pass 1 unlinks nothing owned.
    EXPECT_EQ(list.GetGarbageCount(), 1u);
    list.RunPass(1);
    list.EndFrame();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(list.GetGarbageCount(), 0u);
}

TEST_F(TaskListTest, OwnedTaskUnlinkedInPassOneWaitsForAFrameWithoutSuch) {
    int deleted = 0;
    auto* early = new CountedTask(deleted);
    auto* late = new CountedTask(deleted);
    for (CTask* t : {static_cast<CTask*>(early), static_cast<CTask*>(late)}) {
        t->SetOwned(1);
        list.Add(t, 0x80000000);
    }
    // Frame 1: `early` is unlinked in pass 1.
    list.BeginFrame();
    list.RunPass(0);
    // Killed after pass 0, so that pass 1 is the one that unlinks it.
    early->SetKill(1);
    list.RunPass(1);
    list.EndFrame();
    EXPECT_EQ(deleted, 0);
    // Frame 2: `late` is unlinked in pass 1 too, so the garbage still waits.
    list.BeginFrame();
    list.RunPass(0);
    // Puts a second task in the garbage during pass 1, which holds back early for another frame
    // too.
    late->SetKill(1);
    list.RunPass(1);
    list.EndFrame();
    EXPECT_EQ(deleted, 0);
    // Frame 3: nothing unlinked in pass 1: both go, first unlinked first.
    Frame();
    EXPECT_EQ(deleted, 2);
}

TEST_F(TaskListTest, DestructorDeletesTheGarbage) {
    int deleted = 0;
    {
        CTaskList local;
        auto* owned = new CountedTask(deleted);
        owned->SetOwned(1);
        local.Add(owned, 3);
        // Removing an owned task hands it to the garbage and clears its mark. The object still
        // exists, so reading it on the next line is valid until local ends.
        EXPECT_EQ(local.Remove(owned), CTaskList::kRemovedOwned);
        EXPECT_EQ(owned->GetOwned(), 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST_F(TaskListTest, ATaskThatEndsWhileLinkedLeavesTheListWhole) {
    LogTask kept("kept", log);
    list.Add(&kept, 5);
    {
        LogTask gone("gone", log);
        list.Add(&gone, 3);
        // Two sentinels and two tasks; one fewer is left once gone has been destroyed.
        ASSERT_EQ(Chain(list).size(), 4u);
    }
    EXPECT_EQ(Chain(list).size(), 3u);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"kept:0", "kept:1"}));
    list.RemoveAll();
}

TEST(TaskTest, ATaskThatOutlivesItsListIsLeftUnlinked) {
    std::vector<std::string> log;
    // Declared outside the block so that it is destroyed after the list.
    LogTask survivor("survivor", log);
    {
        CTaskList local;
        local.Add(&survivor, 3);
    }
    // Links left in place would point at the sentinels of a destroyed list.
    EXPECT_EQ(survivor.GetNext(), nullptr);
    EXPECT_EQ(survivor.GetPrev(), nullptr);
}

TEST(TaskTest, RunAnswersKillThenPauseWithoutCalling) {
    std::vector<std::string> log;
    LogTask task("t", log);
    // Run returns the flag's own value, so 7 and 3 tell which one answered; with both set the kill
    // flag wins.
    task.SetPause(7);
    EXPECT_EQ(task.Run(0), 7);
    task.SetKill(3);
    EXPECT_EQ(task.Run(0), 3);
    EXPECT_TRUE(log.empty());
    task.SetKill(0);
    task.SetPause(0);
    EXPECT_EQ(task.Run(5), 0);  // an unused pass does nothing
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CTask().GetName(), "DefaultName");
}

}  // namespace
