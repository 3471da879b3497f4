/*
 * Exercises a lock identified by a name and a folder: acquiring, refusing a second holder,
 * releasing by call or by destruction, and querying without taking it. The fixture gives a test
 * its own temporary folder, so the same lock names can recur from test to test without clashing.
 * One test needs a second process, because it checks that the lock goes away when its holder is
 * killed and no destructor runs.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../support/scoped_env.h"
#include "../support/temp_folder.h"

namespace {

using platform::InstanceLock;
using Result = InstanceLock::Result;

class InstanceLockTest : public testing::Test {
  protected:
    testing_support::TempFolder folder_;
    // Must stay below folder_, since members are initialised in declaration order. Tests append
    // names such as "missing/" straight to it, so the path has to end in a slash.
    const std::string dir_ = folder_.Path();
};

TEST_F(InstanceLockTest, OnlyOneHolderAtATimeAndReleaseFreesIt) {
    InstanceLock first;
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_app", dir_));
    ASSERT_EQ(first.TryAcquire("SORVELT_app", dir_), Result::kAcquired);
    EXPECT_TRUE(first.IsAcquired());
    EXPECT_TRUE(InstanceLock::IsHeld("SORVELT_app", dir_));
    // Another name is another lock.
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_menu", dir_));

    InstanceLock second;
    EXPECT_EQ(second.TryAcquire("SORVELT_app", dir_), Result::kHeldElsewhere);
    EXPECT_FALSE(second.IsAcquired());
    // The refused attempt leaves the holder's lock in place.
    EXPECT_TRUE(InstanceLock::IsHeld("SORVELT_app", dir_));

    first.Release();
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_app", dir_));
    EXPECT_EQ(second.TryAcquire("SORVELT_app", dir_), Result::kAcquired);
}

TEST_F(InstanceLockTest, TestingALockNeitherTakesNorCreatesIt) {
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_menu", dir_));
    // Checked before the first TryAcquire, so a file found here could only come from the IsHeld
    // query above.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "SORVELT_menu.lock"));
    InstanceLock lock;
    ASSERT_EQ(lock.TryAcquire("SORVELT_menu", dir_), Result::kAcquired);
    lock.Release();
    // Two programs testing at the same moment do not see each other as the holder.
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_menu", dir_));
    // The same object can take the lock again after Release.
    EXPECT_EQ(lock.TryAcquire("SORVELT_menu", dir_), Result::kAcquired);
}

TEST_F(InstanceLockTest, DestroyingTheHolderReleases) {
    {
        InstanceLock lock;
        ASSERT_EQ(lock.TryAcquire("SORVELT_app", dir_), Result::kAcquired);
    }
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_app", dir_));
}

// A holder that dies without releasing (killed, crashed) must not lock the game out.
TEST_F(InstanceLockTest, AHolderKilledWithoutReleasingLeavesTheLockFree) {
    // The child reports through this pipe that its attempt is over; without it the parent could
    // query the lock before the child had taken it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock;
        const char answer = lock.TryAcquire("SORVELT_app", dir_) == Result::kAcquired ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();  // killed here, holding the lock
        // Reached only if a handled signal ends the pause. _exit keeps the child from returning
        // into the test runner it inherited from the parent.
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies before answering,
    // instead of blocking for good.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    EXPECT_TRUE(InstanceLock::IsHeld("SORVELT_app", dir_));
    InstanceLock mine;
    EXPECT_EQ(mine.TryAcquire("SORVELT_app", dir_), Result::kHeldElsewhere);

    kill(child, SIGKILL);
    int status = 0;
    // kill merely sends the signal. Waiting until the child has ended keeps the next query from
    // racing its exit, and reaps the process.
    waitpid(child, &status, 0);
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_app", dir_));
    EXPECT_EQ(mine.TryAcquire("SORVELT_app", dir_), Result::kAcquired);
}

TEST_F(InstanceLockTest, AnUnusableFolderHoldsNothing) {
    InstanceLock lock;
    // A folder that does not exist gives kUnavailable, which callers can tell apart from
    // kHeldElsewhere.
    EXPECT_EQ(lock.TryAcquire("SORVELT_app", dir_ + "missing/"), Result::kUnavailable);
    EXPECT_EQ(lock.TryAcquire("SORVELT_app", ""), Result::kUnavailable);
    EXPECT_FALSE(lock.IsAcquired());
    EXPECT_FALSE(InstanceLock::IsHeld("SORVELT_app", ""));
}

TEST_F(InstanceLockTest, TheRuntimeFolderComesFromTheEnvironment) {
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", dir_.c_str());
    EXPECT_EQ(InstanceLock::DefaultFolder(), dir_);
    InstanceLock lock;
    // No folder is passed, so the lock file found below shows that the default folder was used.
    ASSERT_EQ(lock.TryAcquire("SORVELT_app"), Result::kAcquired);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "SORVELT_app.lock"));
}

}  // namespace
