/*
 * Decides from SORVELT_LOG which lines reach stderr, and writes them. The variable is parsed once,
 * on first use, into one threshold per channel, which DevLog checks before it formats anything.
 * ApplyLogSetting splits the value at semicolons and ApplyOne reads each part, looking up names
 * whose index is also the enum value.
 */
#include "platform/dev_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Both tables must keep the order of LogLevel and LogChannel. DevLog prints the entries through
// data(), which works because they are views of whole, null-terminated literals.
constexpr std::array<std::string_view, 4> kLevelNames = {"error", "warning", "info", "debug"};
constexpr std::array<std::string_view, kLogChannelCount> kChannelNames = {
    "platform", "core", "graphics", "sound", "script", "effects", "screens", "viewers", "app"};

bool FindName(std::string_view name, const auto& names, size_t& index) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            index = i;
            return true;
        }
    }
    return false;
}

// "level" or "level:channel,channel".
bool ApplyOne(std::string_view part, LogSettings& settings) {
    const size_t colon = part.find(':');
    size_t level = 0;
    if (!FindName(part.substr(0, colon), kLevelNames, level)) {
        return false;
    }
    const LogLevel shown = static_cast<LogLevel>(level);
    if (colon == std::string_view::npos) {
        settings.shown.fill(shown);
        return true;
    }
    // Changes a copy first, so in "debug:sound,foo" the unknown foo also leaves sound as it was.
    LogSettings changed = settings;
    std::string_view channels = part.substr(colon + 1);
    while (true) {
        const size_t comma = channels.find(',');
        size_t channel = 0;
        if (!FindName(channels.substr(0, comma), kChannelNames, channel)) {
            return false;
        }
        changed.shown[channel] = shown;
        if (comma == std::string_view::npos) {
            break;
        }
        channels.remove_prefix(comma + 1);
    }
    settings = changed;
    return true;
}

}  // namespace

void ApplyLogSetting(std::string_view value, LogSettings& settings, std::string& unknown) {
    unknown.clear();
    while (!value.empty()) {
        const size_t end = value.find(';');
        const std::string_view part = value.substr(0, end);
        // Empty parts are skipped, so a trailing or doubled semicolon is not reported.
        if (!part.empty() && !ApplyOne(part, settings)) {
            unknown += unknown.empty() ? "" : ";";
            unknown += part;
        }
        if (end == std::string_view::npos) {
            break;
        }
        value.remove_prefix(end + 1);
    }
}

const LogSettings& ProcessLogSettings() {
    static const LogSettings settings = [] {
        LogSettings read;
        const char* value = std::getenv("SORVELT_LOG");
        std::string unknown;
        ApplyLogSetting(value != nullptr ? value : "", read, unknown);
        if (!unknown.empty()) {
            // Printed directly, because DevLog would ask for these settings again while they are
            // still being made.
            std::fprintf(stderr, "sorvelt: warning: [platform] SORVELT_LOG: not understood: %s\n",
                         unknown.c_str());
        }
        return read;
    }();
    return settings;
}

void DevLog(LogLevel level, LogChannel channel, const char* format, ...) {
    if (!DevLogShows(level, channel)) {
        return;
    }
    char message[1024];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 1023 characters and the terminator.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // One call per line, so lines from the window and timer threads never interleave.
    std::fprintf(stderr, "sorvelt: %s: [%s] %s\n", kLevelNames[static_cast<size_t>(level)].data(),
                 kChannelNames[static_cast<size_t>(channel)].data(), message);
}

}  // namespace platform
