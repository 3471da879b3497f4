/*
 * Drives the log setting parser with a table of strings, then captures real output to pin the line
 * format and the default threshold. ApplyLogSetting fills a level per channel and hands back the
 * text it did not understand.
 */
#include "platform/dev_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::LogChannel;
using platform::LogLevel;

// One setting string with the level each channel must end at and the rejected text.
struct SettingCase {
    const char* value;
    LogLevel graphics;
    LogLevel script;
    LogLevel sound;
    const char* unknown;
};

TEST(DevLogSetting, LevelsPerChannelFromTheSetting) {
    // Parts are separated by semicolons: "info;debug:sound" puts all three channels at info, then
    // moves sound alone to debug.
    const SettingCase cases[] = {
        {"", LogLevel::kWarning, LogLevel::kWarning, LogLevel::kWarning, ""},
        {"debug", LogLevel::kDebug, LogLevel::kDebug, LogLevel::kDebug, ""},
        {"debug:graphics,script", LogLevel::kDebug, LogLevel::kDebug, LogLevel::kWarning, ""},
        {"info;debug:sound", LogLevel::kInfo, LogLevel::kInfo, LogLevel::kDebug, ""},
        {"error", LogLevel::kError, LogLevel::kError, LogLevel::kError, ""},
        // A part not understood changes nothing, not even its known channels.
        {"loud", LogLevel::kWarning, LogLevel::kWarning, LogLevel::kWarning, "loud"},
        {"debug:graphics,sript;info:sound", LogLevel::kWarning, LogLevel::kWarning, LogLevel::kInfo,
         "debug:graphics,sript"},
        {"debug:", LogLevel::kWarning, LogLevel::kWarning, LogLevel::kWarning, "debug:"},
    };
    for (const SettingCase& c : cases) {
        // Fresh settings for each case, so that levels from the case before cannot hide a part
        // that was ignored.
        platform::LogSettings settings;
        std::string unknown;
        platform::ApplyLogSetting(c.value, settings, unknown);
        EXPECT_EQ(settings[LogChannel::kGraphics], c.graphics) << c.value;
        EXPECT_EQ(settings[LogChannel::kScript], c.script) << c.value;
        EXPECT_EQ(settings[LogChannel::kSound], c.sound) << c.value;
        EXPECT_EQ(unknown, c.unknown) << c.value;
    }
}

// The tests run without SORVELT_LOG: warnings show, details do not.
TEST(DevLogLines, WarningsShowByDefaultAsOneFormattedLine) {
    // Capture has to start before the first DevLog call, or the warning would go to the real
    // stderr and be missed.
    testing::internal::CaptureStderr();
    platform::DevLog(LogLevel::kWarning, LogChannel::kGraphics, "picture %s: %d", "a.png", 3);
    platform::DevLog(LogLevel::kDebug, LogChannel::kGraphics, "not shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sorvelt: warning: [graphics] picture a.png: 3\n");
}

}  // namespace
