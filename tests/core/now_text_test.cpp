/*
 * Checks the text made from a local time pinned to one moment, in a roomy and in a short buffer.
 */
#include "core/now_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/local_time.h"

namespace {

TEST(GetNowText, WritesTheLocalTimeAndFitsTheBuffer) {
    platform::LocalTime moment;
    moment.year = 2024;
    moment.month = 3;
    moment.day = 7;
    moment.hour = 9;
    moment.minute = 5;
    platform::FixedLocalTime fixed(moment);
    platform::ScopedLocalTime use(fixed);

    char out[32];
    EXPECT_EQ(core::GetNowText(out, sizeof out), 1);
    EXPECT_EQ(std::string(out), "2024/03/07 09:05");
    // Seven characters and the ending zero fit, so the text stops after the month.
    char short_out[8];
    core::GetNowText(short_out, sizeof short_out);
    EXPECT_EQ(std::string(short_out), "2024/03");
}

}  // namespace
