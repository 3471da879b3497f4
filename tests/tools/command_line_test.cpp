/*
 * Runs the built sorvelt-arc and sorvelt-lib programs through the shell and judges them by exit
 * status, printed text and the files they leave. Put lays out the input in a temporary folder, Run
 * starts a command, and Text reads back either its output or a file it wrote. Each Run overwrites
 * out.txt, so the output has to be looked at before the next command.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/temp_folder.h"
#include "core/archive_slots.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"

namespace {

const std::string kArc = std::string(SORVELT_BINARY_DIR) + "/tools/sorvelt-arc";
const std::string kLib = std::string(SORVELT_BINARY_DIR) + "/tools/sorvelt-lib";

class CommandLineTest : public testing::Test {
  protected:
    // Runs the command with its output in the folder's out.txt; answers the exit status.
    int Run(const std::string& command) {
        // The command goes to the shell unquoted, so paths must not hold spaces. Error output
        // joins out.txt as well.
        const int status = std::system((command + " >" + dir_ + "out.txt 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Text(const std::string& name) {
        std::ifstream in(dir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + name, std::ios::binary) << text;
    }

    testing_support::TempFolder folder_;
    // Must stay below folder_, since members are initialised in the order they are declared.
    std::string dir_ = folder_.Path();
};

TEST_F(CommandLineTest, PacksListsAndExtractsAFolder) {
    std::filesystem::create_directories(dir_ + "in");
    Put("in/variable.csv", "type,name\r\n");
    Put("in/\xE7\x94\xBB\xE5\x83\x8F.txt", std::string(3000, 'w'));  // UTF-8 name
    for (const char* packed : {"", "--packed "}) {
        ASSERT_EQ(Run(kArc + " pack " + packed + "--slot 3 " + dir_ + "d.arc " + dir_ + "in"), 0)
            << Text("out.txt");
        ASSERT_EQ(Run(kArc + " list --slot 3 " + dir_ + "d.arc"), 0) << Text("out.txt");
        const std::string listing = Text("out.txt");
        // A line gives name, tab, unpacked size, tab; "type,name" and its line end are 11 bytes,
        // packed or not.
        EXPECT_NE(listing.find("variable.csv\t11\t"), std::string::npos) << listing;
        EXPECT_NE(listing.find("\xE7\x94\xBB\xE5\x83\x8F.txt\t3000\t"), std::string::npos);
        ASSERT_EQ(Run(kArc + " extract --slot 3 " + dir_ + "d.arc " + dir_ + "out"), 0)
            << Text("out.txt");
        EXPECT_EQ(Text("out/variable.csv"), "type,name\r\n");
        EXPECT_EQ(Text("out/\xE7\x94\xBB\xE5\x83\x8F.txt"), std::string(3000, 'w'));
    }
    // Another slot's key reads another index: the archive looks damaged.
    EXPECT_NE(Run(kArc + " list --slot 4 " + dir_ + "d.arc"), 0);
}

TEST_F(CommandLineTest, RefusesDamageAndNamesLeavingTheFolder) {
    // The header claims 5 entries but only 5 bytes follow. The explicit length 8 keeps the zero
    // bytes, at which a plain C string would end.
    Put("cut.arc", std::string("\x05\0\0\0\0\0\0\0", 8) + "short");
    EXPECT_NE(Run(kArc + " list --slot 0 " + dir_ + "cut.arc"), 0);
    EXPECT_NE(Text("out.txt").find("damaged"), std::string::npos);
    EXPECT_NE(Run(kArc + " list --slot 0 " + dir_ + "none.arc"), 0);
    EXPECT_NE(Run(kArc + " list --slot 9 " + dir_ + "cut.arc"), 0);
    // A file and not a folder, so there is nothing to pack from.
    Put("empty", "");
    EXPECT_NE(Run(kArc + " pack --slot 0 " + dir_ + "e.arc " + dir_ + "empty"), 0);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(tools::BuildArchive({{"..\\evil.txt", {'x'}}}, false, core::kCommonArchiveKey,
                                    bytes, error));
    ASSERT_TRUE(tools::WriteBytes(dir_ + "evil.arc", bytes));
    // Extracting into x/y means that a followed "..\" would land in x, where the next check looks.
    EXPECT_NE(Run(kArc + " extract --slot 0 " + dir_ + "evil.arc " + dir_ + "x/y"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "x/evil.txt"));
}

TEST_F(CommandLineTest, ScramblesAndRestoresLibTables) {
    const std::string table = "label,keyword\r\nleft,\x8C\x88\x92\xE8\r\n";
    Put("t.csv", table);
    ASSERT_EQ(Run(kLib + " scramble " + dir_ + "t.csv " + dir_ + "t.lib"), 0);
    const std::string scrambled = Text("t.lib");
    ASSERT_EQ(scrambled.size(), table.size());
    // Tables are scrambled by adding the key, whereas an archive index has it subtracted.
    EXPECT_EQ(static_cast<uint8_t>(scrambled[0] - table[0]),
              static_cast<uint8_t>(core::kLibTableKey[0]));
    ASSERT_EQ(Run(kLib + " descramble " + dir_ + "t.lib " + dir_ + "back.csv"), 0);
    EXPECT_EQ(Text("back.csv"), table);
    EXPECT_NE(Run(kLib + " scramble " + dir_ + "none " + dir_ + "x"), 0);
}

}  // namespace
