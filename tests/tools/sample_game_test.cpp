/*
 * Opens the sample game that the build installed and checks its script, its variables and its key
 * table through CGameApp. SetUp reads the install info first and then opens the archives it names;
 * the tests only read from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/scoped_env.h"
#include "app/game_app.h"
#include "core/csv_text.h"
#include "load_text.h"
#include "platform/headless/headless_window_system.h"

namespace {

// The sample game the build installed, read the way the game reads it.
class SampleGameTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(app_.ReadInstallInfo(1), 1);
        app_.OpenArchives();
        // Failures that the game reports in a message box are caught here, before a test trips
        // over a missing archive.
        ASSERT_TRUE(windows_.MessageBoxes().empty());
    }

    std::string Load(const char* name, int slot) { return LoadText(app_, name, slot); }

    // Declared before app_, so the variable and the headless windows are in place when the game
    // object is constructed.
    testing_support::ScopedEnv use_install_file_{"SORVELT_INSTALL_FILE",
                                                 SORVELT_BINARY_DIR "/sample/install.ini"};
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    CGameApp app_;
};

TEST_F(SampleGameTest, HoldsWhatStartUpReads) {
    EXPECT_EQ(app_.IsMovieEnabled(), 1);
    const std::string script = Load("main.txt", core::kScriptArchive);
    EXPECT_NE(script.find("\r\n[start]\r\n"), std::string::npos);  // CR LF line ends
    EXPECT_NE(script.find("【案内】"), std::string::npos);         // Shift-JIS text
    const std::string variables = Load("variable.csv", core::kDataArchive);
    EXPECT_NE(variables.find("STR,PLAYER_NAME,主人公\r\n"), std::string::npos);
}

TEST_F(SampleGameTest, KeyTableBindsEveryInput) {
    std::string table;
    app_.LoadLibTable("system2.lib",
                      [&](const char* text, int length) { table.assign(text, length); });
    ASSERT_FALSE(table.empty());
    char line[1024];
    // The first line is skipped, so slot 0 is the table's second line.
    int offset = CCsvText::SkipLine(table.data(), static_cast<int>(table.size()), '\n');
    int slot = 0;
    while (offset < static_cast<int>(table.size())) {
        // ReadLine returns how far it read, line end included, which moves offset to the next line
        // and lets the loop end.
        offset += CCsvText::ReadLine(table.data() + offset, static_cast<int>(table.size()) - offset,
                                     line, sizeof(line));
        // Cleared for each line, so an action from the line before cannot pass for this one's.
        char action[260] = {};
        CCsvText::RestAfter(line, static_cast<int>(std::string(line).size()), action,
                            sizeof(action), ',');
        // Slot 1 has no input; every other slot fed by an input is bound.
        EXPECT_EQ(std::string(action).empty(), slot == 1) << "slot " << slot;
        ++slot;
    }
    // One line is counted for each slot from 0 to 30.
    EXPECT_EQ(slot, 31);  // slots 31 to 35 have no input
}

}  // namespace
