#include "platform/local_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <string>

namespace {

TEST(LocalTime, FixedSourceStandsStillAndConvertsInUtc) {
    platform::FixedLocalTime fixed({2001, 2, 3, 6, 4, 5, 6});
    platform::ScopedLocalTime scope(fixed);
    const platform::LocalTime now = platform::ProcessLocalTime().Now();
    EXPECT_EQ(now.year, 2001);
    EXPECT_EQ(now.minute, 5);
    // 2000-02-29 13:45:00 UTC was a Tuesday.
    const platform::LocalTime t = platform::ProcessLocalTime().FromUnixSeconds(951831900);
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.weekday, 2);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 45);
}

// The system source reads summer time from the time zone: a zone given by its rule, so the
// test needs no zone database.
TEST(LocalTime, SystemSourceSaysWhenSummerTimeIsInForce) {
    const char* old = getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    platform::SystemLocalTime system;
    const struct {
        int64_t unix_seconds;
        int hour;
        int daylight_saving;
    } cases[] = {
        {1705320000, 13, 0},  // 2024-01-15 12:00 UTC: winter, one hour ahead
        {1719835200, 14, 1},  // 2024-07-01 12:00 UTC: summer, two hours ahead
    };
    for (const auto& c : cases) {
        const platform::LocalTime t = system.FromUnixSeconds(c.unix_seconds);
        EXPECT_EQ(t.hour, c.hour) << c.unix_seconds;
        EXPECT_EQ(t.daylight_saving, c.daylight_saving) << c.unix_seconds;
    }
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
