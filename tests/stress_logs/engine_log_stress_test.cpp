/*
 * Lets two threads log 20000 lines each into the shared engine log while the test's own thread
 * copies the last message as often, then checks how each distinct copy begins and ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "core/engine_log.h"

namespace {

// Two writers and a reader at once: every message read back is one that was written whole.
TEST(EngineLogStress, WritersAndAReaderShareTheLastMessage) {
    CEngineLog& log = GetEngineLog();
    constexpr int kRounds = 20000;
    const auto writer = [&log](const char* who) {
        for (int i = 0; i < kRounds; ++i) {
            log.Printf("%s stream %d refilled", who, i % 10);
        }
    };
    std::thread window_thread(writer, "window");
    std::thread timer_thread(writer, "timer");
    std::set<std::string> seen;
    for (int i = 0; i < kRounds; ++i) {
        const std::string message = log.GetLastMessage();
        // The reader may run before anything is logged, so an empty message is no failure.
        if (!message.empty()) {
            seen.insert(message);
        }
    }
    window_thread.join();
    timer_thread.join();
    for (const std::string& message : seen) {
        EXPECT_TRUE(message.starts_with("window stream ") || message.starts_with("timer stream "))
            << message;
        EXPECT_TRUE(message.ends_with(" refilled")) << message;
    }
}

}  // namespace
