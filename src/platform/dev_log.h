// The developer's log: lines on stderr about what the program met, by level and channel.
// Off by default except warnings and errors. SORVELT_LOG switches more on:
//     SORVELT_LOG=debug                  every channel from debug up
//     SORVELT_LOG=debug:graphics,script  those two from debug up, the rest as before
//     SORVELT_LOG=info;debug:sound       several settings, applied left to right
//     SORVELT_LOG=error                  warnings off
// The game's own engine and error logs are separate and unchanged by it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { kError, kWarning, kInfo, kDebug };

// One channel per layer of the program.
enum class LogChannel {
    kPlatform,
    kCore,
    kGraphics,
    kSound,
    kScript,
    kEffects,
    kScreens,
    kViewers,
    kApp,
};
inline constexpr size_t kLogChannelCount = 9;

// The most detailed level shown on each channel.
struct LogSettings {
    std::array<LogLevel, kLogChannelCount> shown;
    LogSettings() { shown.fill(LogLevel::kWarning); }
    LogLevel& operator[](LogChannel c) { return shown[static_cast<size_t>(c)]; }
    LogLevel operator[](LogChannel c) const { return shown[static_cast<size_t>(c)]; }
};

// Applies a SORVELT_LOG value to `settings`; a part it does not understand is named in
// `unknown` (empty when all was understood) and changes nothing.
void ApplyLogSetting(std::string_view value, LogSettings& settings, std::string& unknown);

// The process's settings, read from SORVELT_LOG on first use.
const LogSettings& ProcessLogSettings();

inline bool DevLogShows(LogLevel level, LogChannel channel) {
    return level <= ProcessLogSettings()[channel];
}

// Writes "sorvelt: LEVEL: [channel] message" to stderr when the channel shows the level.
void DevLog(LogLevel level, LogChannel channel, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace platform
