#include "platform/local_time.h"

#include <gtest/gtest.h>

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

}  // namespace
