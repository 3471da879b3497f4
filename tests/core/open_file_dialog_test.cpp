/*
 * Replaces the platform's file dialog with a scripted one to check both directions: what request
 * the caller's arguments turn into, and when the chosen path reaches the caller's buffer. The
 * buffer must stay as it was when the answer is 0.
 */
#include "core/open_file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_dialog.h"

namespace {

// Keeps the last request for inspection; an empty answer stands for a dialog closed without a
// choice.
class ScriptedDialog final : public platform::FileDialogBackend {
  public:
    bool ChooseFileToOpen(const platform::FileDialogRequest& r, std::string& chosen) override {
        request = r;
        chosen = answer;
        return !answer.empty();
    }
    platform::FileDialogRequest request;
    std::string answer;
};

class OpenFileDialog : public testing::Test {
  protected:
    // Declared before installed_, which refers to it, and so destroyed after it.
    ScriptedDialog dialog_;
    platform::ScopedFileDialog installed_{dialog_};
};

TEST_F(OpenFileDialog, PassesTheRequestAndWritesTheChosenPath) {
    // The dialog answers in UTF-8 and the buffer receives Shift-JIS: six bytes for the two
    // characters here, four below.
    dialog_.answer = "/games/\xe6\xb1\xba\xe5\xae\x9a.txt";
    char file[260] = "unchanged";
    // Description and pattern alternate, each ended by a zero; the literal's own zero adds the
    // empty string that closes the list.
    const char filter[] = "Scripts\0*.txt;*.csv\0All\0*.*\0";
    EXPECT_EQ(core::OpenFileDialog(file, sizeof file, filter, "Open", "txt", "save"), 1);
    EXPECT_EQ(std::string(file), "/games/\x8c\x88\x92\xe8.txt");

    const platform::FileDialogRequest& r = dialog_.request;
    EXPECT_EQ(r.title, "Open");
    EXPECT_EQ(r.default_extension, "txt");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].description, "Scripts");
    EXPECT_EQ(r.filters[0].patterns, "*.txt;*.csv");
    EXPECT_EQ(r.filters[1].patterns, "*.*");
    EXPECT_EQ(r.start_folder, (std::filesystem::current_path() / "save").string());
}

TEST_F(OpenFileDialog, NothingChosenOrAPathTooLongLeavesTheBuffer) {
    char file[16] = "unchanged";
    EXPECT_EQ(core::OpenFileDialog(file, sizeof file, nullptr, "", "", ""), 0);
    EXPECT_EQ(std::string(file), "unchanged");
    // Sixteen characters need 17 bytes with the ending zero; the 15 tried next fill the buffer
    // exactly.
    dialog_.answer = std::string(16, 'a');
    EXPECT_EQ(core::OpenFileDialog(file, sizeof file, nullptr, "", "", ""), 0);
    EXPECT_EQ(std::string(file), "unchanged");
    dialog_.answer = std::string(15, 'a');
    EXPECT_EQ(core::OpenFileDialog(file, sizeof file, nullptr, "", "", ""), 1);
    EXPECT_EQ(std::string(file), std::string(15, 'a'));
}

// Runs without the fixture, so no scripted dialog is installed.
TEST(OpenFileDialogDefault, ChoosesNothing) {
    char file[16] = "unchanged";
    EXPECT_EQ(core::OpenFileDialog(file, sizeof file, nullptr, "", "", ""), 0);
    EXPECT_EQ(std::string(file), "unchanged");
}

}  // namespace
