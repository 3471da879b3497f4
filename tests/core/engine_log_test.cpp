/*
 * Checks that CEngineLog keeps the whole text of its latest Printf or Write call, replacing the
 * one before.
 */
#include "core/engine_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EngineLog, KeepsTheLastFormattedMessage) {
    CEngineLog log;
    EXPECT_EQ(log.GetLastMessage(), "");
    EXPECT_EQ(log.Printf("flip %s", "DDERR_SURFACELOST"), 0);
    EXPECT_EQ(log.GetLastMessage(), "flip DDERR_SURFACELOST");
    // The message comes to 5003 characters, so formatting through a smaller fixed buffer would
    // fail here.
    const std::string long_text(5000, 'x');
    log.Printf("%s/%d", long_text.c_str(), 42);
    EXPECT_EQ(log.GetLastMessage(), long_text + "/42");
    EXPECT_EQ(log.Write("CreateWindow"), 0);
    EXPECT_EQ(log.GetLastMessage(), "CreateWindow");
}

}  // namespace
