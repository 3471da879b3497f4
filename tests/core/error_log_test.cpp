#include "core/error_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../support/temp_folder.h"
#include "platform/local_time.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ErrorLogTest : public testing::Test {
  protected:
    testing_support::TempFolder folder_;
    platform::FixedLocalTime time_{{2024, 3, 9, 6, 7, 5, 59}};
    platform::ScopedLocalTime scope_{time_};
};

TEST_F(ErrorLogTest, AppendsExactLines) {
    const std::string path = folder_.Path() + "GameErrorLog.txt";
    CErrorLog log;
    log.Open(1, nullptr, path.c_str());
    EXPECT_EQ(log.ReportName("[×]ファイルのサイズが取得できませんでした", "bg01.png"), 1);
    EXPECT_EQ(log.Report("100% %s %n done"), 1);  // no formatting meaning
    time_.Set({2024, 12, 31, 2, 23, 59, 0});
    log.ReportName("[×]アーカイブデータがありませんでした", "a%d.arc");
    EXPECT_EQ(ReadAll(path),
              "2024/03/09 07:05 : [×]ファイルのサイズが取得できませんでした [bg01.png]\r\n"
              "2024/03/09 07:05 : 100% %s %n done\r\n"
              "2024/12/31 23:59 : [×]アーカイブデータがありませんでした [a%d.arc]\r\n");

    // Lines are only ever appended, also by a log opened afresh on the same file.
    const std::string before = ReadAll(path);
    CErrorLog again;
    again.Open(1, nullptr, path.c_str());
    again.Report("x");
    EXPECT_EQ(ReadAll(path), before + "2024/12/31 23:59 : x\r\n");
}

TEST_F(ErrorLogTest, NothingIsWrittenBeforeOpenOrWhereTheFileCannotBeCreated) {
    CErrorLog never_opened;
    EXPECT_EQ(never_opened.Report("lost"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));

    CErrorLog unwritable;
    const std::string path = folder_.Path() + "missing-folder/GameErrorLog.txt";
    unwritable.Open(1, nullptr, path.c_str());
    EXPECT_EQ(unwritable.Report("skipped"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
