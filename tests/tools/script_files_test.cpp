// The script reader and the variable store reading their files from archives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"
#include "platform/headless/headless_window_system.h"
#include "script/script_parser.h"
#include "script/variable_manager.h"

namespace {

const std::string kScript = "a[here]b<KW>";
// The first row names the columns. score starts at 5 within 0 to 10, and DATE is stored in upper
// case but looked up below as date.
const std::string kVariables = "type,name,value,min,max\r\nNUM,score,5,0,10\r\nSTR,DATE,x\r\n";

// A game with just two archives open, one for scripts and one for data, each holding a single text
// file. They are opened straight by slot, so no install info is needed.
class ScriptFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        OpenArchive(core::kScriptArchive, {{"main.txt", Bytes(kScript)}});
        OpenArchive(core::kDataArchive, {{"variable.csv", Bytes(kVariables)}});
        app_.GetErrorLog().Open(1, nullptr, (folder_.Path() + "GameErrorLog.txt").c_str());
    }

    // No ending zero is added, so the loaded size must equal the length of the text.
    static std::vector<uint8_t> Bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    void OpenArchive(int slot, const std::vector<tools::ArchiveMember>& members) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(
            tools::BuildArchive(members, false, core::ArchiveKeyOfSlot(slot), bytes, error));
        const std::string path = folder_.Path() + std::to_string(slot) + ".arc";
        ASSERT_TRUE(tools::WriteBytes(path, bytes));
        // The key has to be the one the index was built with, or the member names would not come
        // out right.
        app_.OpenArchive(slot, path.c_str(), core::ArchiveKeyOfSlot(slot));
    }

    std::string Log() {
        std::ifstream in(folder_.Path() + "GameErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Declared first and so destroyed last, after app_ has let go of the archives and the log in
    // it.
    testing_support::TempFolder folder_;
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    CGameApp app_;
};

TEST_F(ScriptFilesTest, LoadsAScriptAndDropsItWhenTheNextOneIsMissing) {
    CScriptParser parser(app_);
    SScriptState state;
    ASSERT_EQ(parser.LoadScript("main.txt", state), 1);
    ASSERT_EQ(state.size, static_cast<int>(kScript.size()));
    EXPECT_EQ(std::string(state.text, state.text + state.size), kScript);
    CScriptParser::BuildLabels(state);
    // The offset is that of the text after the label: [here] covers bytes 1 to 6, so 7 is the b.
    EXPECT_EQ(CScriptParser::FindLabel(state, "here"), 7);

    // A failed read leaves neither the old text nor a size that no longer fits it.
    EXPECT_EQ(parser.LoadScript("missing.txt", state), 0);
    EXPECT_EQ(state.text, nullptr);
    EXPECT_EQ(state.size, 0);
    EXPECT_NE(Log().find("[missing.txt]"), std::string::npos);
    char out[1024];
    // Reading on from the dropped script must end at once: with null text and size 0 there is no
    // item, and the result is 0.
    EXPECT_EQ(parser.NextItem(reinterpret_cast<const char*>(state.text), state.size, 0, out,
                              sizeof out, 0),
              0);
}

TEST_F(ScriptFilesTest, LoadsVariablesAndEmptiesThemWhenTheFileIsMissing) {
    CVariableManager variables(app_);
    ASSERT_EQ(variables.Load("variable.csv"), 1);
    EXPECT_EQ(variables.GetValue("score"), 5);
    // A string variable is found whatever the case of its name.
    EXPECT_NE(variables.FindString("date"), nullptr);

    EXPECT_EQ(variables.Load("nothing.csv"), 0);
    EXPECT_EQ(variables.GetNumericCount(), 0);
    EXPECT_EQ(variables.GetStringCount(), 0);
    // An unknown name reads as 0, the same as a variable that holds 0, so the counts above are
    // what prove the store empty. SetValue does report it, by returning 0.
    EXPECT_EQ(variables.GetValue("score"), 0);
    EXPECT_EQ(variables.SetValue("score", 1, 1), 0);
    EXPECT_NE(Log().find("[nothing.csv]"), std::string::npos);
}

}  // namespace
