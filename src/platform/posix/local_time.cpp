/*
 * Turns Unix seconds into broken-down calendar time, in the system's time zone for the default
 * source and in UTC for the fixed one, through one shared field conversion.
 */
#include "platform/local_time.h"

#include <ctime>

namespace platform {
namespace {

LocalTime FromTm(const std::tm& tm) {
    LocalTime t;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.daylight_saving = tm.tm_isdst > 0 ? 1 : 0;  // negative: not known, taken as none
    return t;
}

}  // namespace

LocalTime SystemLocalTime::Now() {
    return FromUnixSeconds(static_cast<int64_t>(std::time(nullptr)));
}

LocalTime SystemLocalTime::FromUnixSeconds(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

LocalTime FixedLocalTime::FromUnixSeconds(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Unlike localtime_r, this ignores the machine's time zone.
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

template <>
LocalTimeSource& ProcessService<LocalTimeSource>::Default() {
    static SystemLocalTime system;
    return system;
}

}  // namespace platform
