// A save killed at any moment leaves the file whole: a child process saves over and over,
// two game states in turn, and is killed at random points inside a save; the file is then
// always one of the two, byte for byte. Runs apart from the unit tests: it forks and kills.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "game_fixture.h"
#include "platform/local_time.h"
#include "script/variable_manager.h"

namespace {

class SaveKillTest : public testing_support::GameScenario {
  protected:
    SaveKillTest() {
        AddFile(core::kDataArchive, "variable.csv",
                "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,flag,0,0,100\r\n");
    }

    std::string ReadSave() const {
        std::ifstream in(folder_.Path() + "save/save0.sav", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Saves the game with the flag at `value` and answers the file's bytes.
    std::string SaveWithFlag(int value) {
        app_.GetVariableManager().SetValue("flag", value, 0);
        EXPECT_EQ(game_->SaveGame("save0.sav"), 1);
        return ReadSave();
    }
    // In the child: saves the two states in turn for ever, telling the parent through
    // `ready` just before each save begins.
    [[noreturn]] void SaveForEver(int ready) {
        for (int i = 0;; ++i) {
            app_.GetVariableManager().SetValue("flag", i % 2 == 0 ? 1 : 2, 0);
            if (write(ready, "s", 1) != 1) {
                _exit(1);
            }
            game_->SaveGame("save0.sav");
        }
    }

    platform::FixedLocalTime time_{platform::LocalTime{2026, 3, 1, 0, 12, 30, 15}};
    platform::ScopedLocalTime use_time_{time_};
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
    StartGame("<Mov flag,1>page<KW>end<KW>");
    Frame(3);
    const std::string one = SaveWithFlag(1);
    const std::string two = SaveWithFlag(2);
    ASSERT_NE(one, two);
    std::mt19937 random(18);
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForEver(ready[1]);
        }
        close(ready[1]);
        // Into the first, second or third save, then a random stretch inside it: the capture,
        // the writing, the flush or the rename.
        const int saves = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < saves; ++s) {
            pollfd wait = {ready[0], POLLIN, 0};
            char byte = 0;
            // A guard against a child that hangs, not a timing: a save takes milliseconds.
            ASSERT_EQ(poll(&wait, 1, 60000), 1) << "the saving child stopped";
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
        }
        const uint32_t spins = random() % 4000000;
        for (uint32_t spin = 0; spin < spins; ++spin) {
            asm volatile("" ::: "memory");  // the loop stays: it is the delay
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        const std::string now = ReadSave();
        EXPECT_TRUE(now == one || now == two)
            << "round " << round << ": a file of " << now.size() << " bytes";
    }
}

}  // namespace
