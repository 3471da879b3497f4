/*
 * Checks the lines CErrorLog appends to its file, the window title it sets and the message box it
 * shows when no file was opened. A settable local time, a headless window system and a temporary
 * folder make the exact text comparable without touching the real desktop.
 */
#include "core/error_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../support/temp_folder.h"
#include "platform/headless/headless_window_system.h"
#include "platform/local_time.h"

namespace {

std::string ReadAll(const std::string& path) {
    // Binary mode keeps each \r\n as written; text mode would turn it into \n on Windows and the
    // comparisons would fail.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ErrorLogTest : public testing::Test {
  protected:
    testing_support::TempFolder folder_;
    // The fields are year, month, day, weekday, hour, minute and second: Saturday 9 March,
    // 07:05:59. Log lines stop at the minute, so the 59 must not appear or round 07:05 up.
    platform::FixedLocalTime time_{{2024, 3, 9, 6, 7, 5, 59}};
    platform::ScopedLocalTime scope_{time_};
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
};

TEST_F(ErrorLogTest, AppendsExactLinesAndShowsTheLastAsTitle) {
    const std::string path = folder_.Path() + "GameErrorLog.txt";
    const std::unique_ptr<platform::Window> window = windows_.CreateWindow({});
    CErrorLog log;
    log.Open(1, window.get(), path.c_str());
    EXPECT_EQ(log.ReportName("[×]ファイルのサイズが取得できませんでした", "bg01.png"), 1);
    EXPECT_EQ(log.Report("100% %s %n done"), 1);  // no formatting meaning
    time_.Set({2024, 12, 31, 2, 23, 59, 0});
    log.ReportName("[×]アーカイブデータがありませんでした", "a%d.arc");
    EXPECT_EQ(ReadAll(path),
              "2024/03/09 07:05 : [×]ファイルのサイズが取得できませんでした [bg01.png]\r\n"
              "2024/03/09 07:05 : 100% %s %n done\r\n"
              "2024/12/31 23:59 : [×]アーカイブデータがありませんでした [a%d.arc]\r\n");
    // The title is the newest line without its \r\n.
    EXPECT_EQ(static_cast<platform::HeadlessWindow&>(*window).GetTitle(),
              "2024/12/31 23:59 : [×]アーカイブデータがありませんでした [a%d.arc]");
    EXPECT_TRUE(windows_.MessageBoxes().empty());  // file only: no box

    // Lines are only ever appended, also by a log opened afresh on the same file.
    const std::string before = ReadAll(path);
    CErrorLog again;
    // With no window given, the file is the only place the line can go.
    again.Open(1, nullptr, path.c_str());
    again.Report("x");
    EXPECT_EQ(ReadAll(path), before + "2024/12/31 23:59 : x\r\n");
}

TEST_F(ErrorLogTest, BeforeOpenOnlyABoxAndAnUnwritableFileIsSkipped) {
    CErrorLog never_opened;
    // The answer is 1 here too, so callers can't tell from it whether a line reached a file.
    EXPECT_EQ(never_opened.Report("lost"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, "2024/03/09 07:05 : lost");
    EXPECT_EQ(windows_.MessageBoxes()[0].caption_sjis, "Error");

    CErrorLog unwritable;
    // The folder is never created, so the file can't be opened; Report must neither create it nor
    // answer differently.
    const std::string path = folder_.Path() + "missing-folder/GameErrorLog.txt";
    unwritable.Open(1, nullptr, path.c_str());
    EXPECT_EQ(unwritable.Report("skipped"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
